#pragma once

#include "tillpost/Settings.h"

#include <vector>

// Numbers n of the "COMn" names whose devices are present, below the capacity: COM keys of
// section "ports" naming an existing device, then present /dev/ttyS ports no key maps.
std::vector<int> ListComPorts(int capacity, const SenderSettings& settings);
