#include "update/ui/TitleCaption.h"

const std::string TitleCaption::TypedTextCaption = "Update &Ventaro";

void TitleCaption::Set(const std::string& text)
{
    set_ = text;
    // A run's progress is shown over the underlined letter, as it comes.
    underlined_ = false;
}

void TitleCaption::TypedTextFocus(bool focused, FocusMove move)
{
    if (move == FocusMove::WithinWindow)
        underlined_ = focused;
}
