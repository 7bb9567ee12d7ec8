#pragma once

class QWidget;

// The main window offers no close command: the window manager is told it has none, and a
// close request that comes from outside (the window manager, a keyboard shortcut of the
// desktop) is refused. The program's own close() still closes it: Qt marks only the requests
// from outside as spontaneous. The ends of a session arrive as signals, not as close requests.
void DisableX(QWidget& window);
