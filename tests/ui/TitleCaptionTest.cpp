#include "update/ui/TitleCaption.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Move = TitleCaption::FocusMove;

struct Step {
    std::function<void(TitleCaption&)> act;
    std::string shown;
};

Step Set(const std::string& text)
{
    return {[text](TitleCaption& caption) { caption.Set(text); }, text};
}

Step Focus(bool focused, Move move, const std::string& shown)
{
    return {[focused, move](TitleCaption& caption) { caption.TypedTextFocus(focused, move); }, shown};
}

struct CaptionCase {
    const char* name;
    std::vector<Step> steps;
};

class Caption : public testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, ReadsWhatTheLogicSetAndTheTypedTextFocus)
{
    TitleCaption caption;
    EXPECT_EQ(caption.Shown(), "Update Ventaro");
    for (size_t step = 0; step < GetParam().steps.size(); ++step) {
        GetParam().steps[step].act(caption);
        EXPECT_EQ(caption.Shown(), GetParam().steps[step].shown) << "after step " << step;
    }
}

const std::string Download = "Update Ventaro [ Descarcare 40% ]";

INSTANTIATE_TEST_SUITE_P(
    Cases, Caption,
    testing::Values(
        CaptionCase {"TabToTheTypedTextUnderlinesAndTabAwayRestores",
                     {Focus(true, Move::WithinWindow, "Update &Ventaro"),
                      Focus(false, Move::WithinWindow, "Update Ventaro")}},
        CaptionCase {"LeavingTheTypedTextGivesBackTheRunsProgress",
                     {Set(Download), Focus(true, Move::WithinWindow, "Update &Ventaro"),
                      Focus(false, Move::WithinWindow, Download)}},
        CaptionCase {"TheRunsProgressShowsWhileTheTypedTextHasTheFocus",
                     {Focus(true, Move::WithinWindow, "Update &Ventaro"), Set(Download),
                      Focus(false, Move::WithinWindow, Download)}},
        CaptionCase {"TheWindowsActivationChangesNothing",
                     {Set(Download), Focus(true, Move::WindowActivation, Download),
                      Focus(false, Move::WindowActivation, Download)}},
        CaptionCase {"DeactivatedWithTheTypedTextFocusedKeepsTheUnderline",
                     {Focus(true, Move::WithinWindow, "Update &Ventaro"),
                      Focus(false, Move::WindowActivation, "Update &Ventaro"),
                      Focus(true, Move::WindowActivation, "Update &Ventaro"),
                      Focus(false, Move::WithinWindow, "Update Ventaro")}}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

} // namespace
