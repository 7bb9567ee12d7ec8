#pragma once

#include <string>

// What the main window's title text (UpdateCaption) reads. It shows what the logic set last,
// the progress of a run among it, except while the hidden text box of the typed characters
// has the keyboard focus, which the underlined letter tells ("Update &Ventaro"). When the
// box loses the focus the logic's text comes back, so a run's progress is never lost to it;
// and the focus leaving the window with its activation, and coming back with it, changes
// nothing.
class TitleCaption {
public:
    enum class FocusMove {
        WithinWindow,     // Tab, a click, the program
        WindowActivation, // the window became active or inactive (another window, a popup)
    };

    // The text the logic set.
    void Set(const std::string& text);
    // The typed-text box got (true) or lost the keyboard focus.
    void TypedTextFocus(bool focused, FocusMove move);

    const std::string& Shown() const { return underlined_ ? TypedTextCaption : set_; }

    static const std::string TypedTextCaption;

private:
    std::string set_ = "Update Ventaro";
    bool underlined_ = false;
};
