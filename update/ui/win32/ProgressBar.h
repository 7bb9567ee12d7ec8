#pragma once

#include "update/ui/ProgressBarModel.h"
#include "update/ui/Twips.h"

#include <windows.h>

// The updater's progress bar: a container window holding one system progress bar of the
// common controls ("msctls_progress32") as its only child, which follows the properties of
// the model as each changes: the range (32-bit, read back, the 16-bit message where the
// control lacks it), the position, the step, the colours (translated by the system), the
// border on the container or the bar, and a new bar when the orientation or smoothness
// changes. The bar is drawn without the visual style, which would ignore the colours.
class ProgressBar {
public:
    ProgressBar(HWND parent, int id, const PixelBox& place);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    ProgressBarModel& Properties() { return properties_; }
    HWND Container() const { return container_; }
    // The bar itself; none when it could not be made.
    HWND Inner() const { return inner_; }

private:
    void Changed(std::string_view name);
    void MakeInner();
    void ApplyRange();
    void ApplyBorder();
    void ApplyColour(UINT message, OleColor colour);

    HWND container_ = nullptr;
    HWND inner_ = nullptr;
    ProgressBarModel properties_;
};
