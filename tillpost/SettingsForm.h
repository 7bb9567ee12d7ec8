#pragma once

#include "tillpost/FileFilter.h"
#include "tillpost/SenderSession.h"

#include <array>
#include <cstddef>
#include <string>

// How the program is started, as the settings dialog shows it.
extern const char* const SyntaxHelp;

// The choices of the open-file dialog for the check-number file.
inline constexpr std::array<FileFilter, 2> CheckNumberFileFilters{{{"INI Files (*.ini)", "*.ini"}, {"All Files", "*.*"}}};

// The baud rates the settings dialog lists, in its order.
inline constexpr std::array<unsigned, 5> DialogRates{9600, 19200, 38400, 57600, 115200};

// The settings dialog without its window: the values it opens with, which of its controls
// are enabled, and what choosing a rate and saving do. The dialog draws its controls and
// hands its events to this.
class SettingsForm {
public:
    explicit SettingsForm(SenderSession& session);

    // The values of the settings file, and the rate in use.
    const SenderSettings::DialogValues& Opening() const { return opening_; }
    // The entry of DialogRates shown at opening: the rate in use, or the first entry when
    // that is not listed.
    std::size_t RateEntry() const;

    bool SaveEnabled() const { return saveEnabled_; }
    // The box for error numbers, enabled while error messages are ticked.
    bool ShowNumberEnabled() const { return showNumberEnabled_; }

    // Any change of a value enables Save.
    void Changed();
    void ShowTicked(bool ticked);
    // A rate chosen from the list becomes the rate in use, and a change, when it differs
    // from the rate in use.
    void RateChosen(unsigned rate);
    // Writes all six values, the rate in use as the speed, and disables Save. False when
    // the settings file could not be written; Save stays enabled then.
    bool Save(SenderSettings::DialogValues values);
    // What the dialog says when Save failed.
    std::string SaveFailure() const;

private:
    SenderSession& session_;
    SenderSettings::DialogValues opening_;
    bool saveEnabled_ = false;
    bool showNumberEnabled_ = false;
};
