#include "tillpost/SettingsForm.h"

#include "platform/PathText.h"

#include <algorithm>

const char* const SyntaxHelp = "Syntax: tillwin <filename> <ecr#> <comport>[:speed]\r\n"
                               "ecr# is the serial number of the ECR (use 0 for any)\r\n"
                               "Ex: tillwin myfile.txt 0 2\r\n"
                               "(send myfile.txt to any ecr connected on COM2)";

SettingsForm::SettingsForm(SenderSession& session) : session_(session)
{
    const SenderSettings& settings = session_.printer.Settings();
    opening_.show = settings.ShowErrors();
    opening_.showNumber = settings.ShowErrorNumber();
    opening_.caption = settings.Caption();
    opening_.oem = settings.Oem();
    opening_.speed = session_.rateInUse;
    opening_.checkNumberFile = settings.CheckNumberFile();
    showNumberEnabled_ = opening_.show;
}

std::size_t SettingsForm::RateEntry() const
{
    auto listed = std::find(DialogRates.begin(), DialogRates.end(), session_.rateInUse);
    return listed == DialogRates.end() ? 0 : static_cast<std::size_t>(listed - DialogRates.begin());
}

void SettingsForm::Changed()
{
    saveEnabled_ = true;
}

void SettingsForm::ShowTicked(bool ticked)
{
    showNumberEnabled_ = ticked;
    Changed();
}

void SettingsForm::RateChosen(unsigned rate)
{
    if (rate == session_.rateInUse)
        return;
    session_.rateInUse = rate;
    Changed();
}

bool SettingsForm::Save(SenderSettings::DialogValues values)
{
    values.speed = session_.rateInUse;
    if (!session_.printer.Settings().Save(values))
        return false;
    saveEnabled_ = false;
    return true;
}

std::string SettingsForm::SaveFailure() const
{
    return "The settings cannot be saved in " + TextOfPath(session_.printer.Settings().File());
}
