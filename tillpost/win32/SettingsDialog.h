#pragma once

#include "tillpost/SenderSession.h"

// The dialog of a start without the three arguments (dialog 102): the settings, and the way
// to the test. What its controls mean and when they are enabled is SettingsForm's. Returns
// when the dialog has ended; false when it could not be shown (no window can be made).
bool ShowSettingsDialog(SenderSession& session);
