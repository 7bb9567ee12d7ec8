#pragma once

#include <functional>
#include <string>
#include <vector>

// Serial ports by their COM names. Windows names its ports "COMn" itself. Linux has no such
// names: a table of the program's settings stands in for them, and a port the table does not
// name is /dev/ttyS<n-1>. Windows never reads the table.

// The device the table names for "COMn", or an empty text.
using ComNameTable = std::function<std::string(unsigned port)>;

// The device to open for "COMn": "\\.\COMn" on Windows.
std::string ComPortDevice(unsigned port, const ComNameTable& table);

// The numbers n of the COM ports present, each below the capacity, in the order the system
// lists them. Windows: the ports of HARDWARE\DEVICEMAP\SERIALCOMM. Linux: the ports the table
// names whose device exists, then the present /dev/ttyS ports the table does not name.
std::vector<int> PresentComPorts(int capacity, const ComNameTable& table);

// The serial devices present: on Linux the device nodes of serial ports that have hardware
// behind them (a UART that answered, a USB or modem adapter), on Windows the COM names of
// HARDWARE\DEVICEMAP\SERIALCOMM; in the order the system lists them.
std::vector<std::string> PresentSerialDevices();
