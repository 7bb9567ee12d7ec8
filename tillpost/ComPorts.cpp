#include "tillpost/ComPorts.h"

std::vector<int> ListComPorts(int capacity, const SenderSettings& settings)
{
    return PresentComPorts(capacity, settings.ComNames());
}
