# Ends the Wine server of $WINEPREFIX and every program of that prefix, when one runs.
execute_process(COMMAND wineserver -k)
