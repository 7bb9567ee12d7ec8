#include "platform/Components.h"

#include <iomanip>
#include <sstream>

std::string RegistrationFailure(const ComponentRegistration& registration)
{
    using Outcome = ComponentRegistration::Outcome;
    switch (registration.outcome) {
    case Outcome::Registered:
        return "";
    case Outcome::NotAComponent:
        return "no loadable library with DllRegisterServer";
    case Outcome::Failed: {
        std::ostringstream text;
        text << "DllRegisterServer returned 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
             << static_cast<std::uint32_t>(registration.status);
        return text.str();
    }
    case Outcome::NotStarted:
        return "no process could be made to register it";
    case Outcome::Ended:
        return "the process registering it ended without an answer";
    case Outcome::TimedOut:
        break;
    }
    return "DllRegisterServer did not return in time and was ended";
}
