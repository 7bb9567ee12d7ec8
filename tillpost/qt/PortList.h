#pragma once

#include <vector>

class QComboBox;

// One entry "COMn" per port, with n as its item data; reset empties the box first.
void FillPortList(QComboBox* box, bool reset, const std::vector<int>& ports);
