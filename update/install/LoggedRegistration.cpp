#include "update/install/LoggedRegistration.h"

#include "update/startup/DebugView.h"

#include "platform/Components.h"

void RegisterComponentLogged(Updater& updater, const std::filesystem::path& file, const std::string& name)
{
    ComponentRegistration registration = RegisterComponent(file);
    if (registration.EntryPointCalled() && registration.outcome != ComponentRegistration::Outcome::Registered)
        AddLogLine(updater, "Reg Dll Win failed - " + name + " (" + RegistrationFailure(registration) + ")");
}
