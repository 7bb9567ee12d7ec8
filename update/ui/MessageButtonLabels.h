#pragma once

#include "update/startup/UpdaterView.h"

#include <span>
#include <string_view>

// The buttons of the updater's message boxes as every toolkit labels them, whatever the
// system's language: Yes and No "&Da" and "&Nu", OK "OK". The first is the default button
// (Enter), the last the one Esc and the close button answer.
struct MessageButtonLabel {
    std::string_view label;
    MessageAnswer answer;
};

std::span<const MessageButtonLabel> MessageButtonLabels(MessageButtons buttons);
