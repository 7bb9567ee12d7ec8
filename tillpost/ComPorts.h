#pragma once

#include "tillpost/Settings.h"

#include <vector>

// Numbers n of the "COMn" ports present, below the capacity, as the system lists them (on
// Linux, the COM keys of section "ports" naming an existing device come first).
std::vector<int> ListComPorts(int capacity, const SenderSettings& settings);
