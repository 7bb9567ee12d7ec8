/*
 * Takes the place of a real error display and keeps each box as "caption|text", in call order.
 */
#pragma once

#include "tillpost/ErrorCodes.h"

#include <string>
#include <vector>

// Error boxes a run would show.
class RecordingDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + "|" + text);
    }
    std::vector<std::string> shown;
};
