#include "platform/Clock.h"

std::tm Clock::LocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_s(&local, &now);
    return local;
}
