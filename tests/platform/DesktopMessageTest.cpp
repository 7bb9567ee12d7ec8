/*
 * Checks what ShowDesktopMessage writes to stderr, which arguments it hands to the dialog tool and
 * which result it returns. FakeDesktop records the dialog calls as text, which the tests compare
 * with what they expect. Tests that change the environment do so after building it, since the
 * outcome depends on the display variables and on PATH.
 */
#include "platform/DesktopMessage.h"
#include "support/FakeDesktop.h"

#include <gtest/gtest.h>

namespace {

// One recorded call: the tool's name and its arguments on a line each, closed by an empty line. A
// second dialog would lengthen the text and fail the comparison.
const char* const WarningDialog = "zenity\n--warning\n--modal\n--no-markup\n--title=Barmark\n--text=Invalid code format.\n\n";

struct DesktopCase {
    const char* name;
    const char* display;
    const char* waylandDisplay;
    DesktopMessageShown shown;
};

class DesktopWarning : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopWarning, AlwaysWritesTheErrorStreamAndShowsADialogOnlyOnADesktop)
{
    FakeDesktop desktop;
    const DesktopCase& c = GetParam();
    // A null pointer removes the variable, while "" leaves it set but empty. The EmptyDisplay case
    // needs that difference: a variable without content must not count as a desktop.
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.waylandDisplay ? setenv("WAYLAND_DISPLAY", c.waylandDisplay, 1) : unsetenv("WAYLAND_DISPLAY");

    testing::internal::CaptureStderr();
    DesktopMessageShown shown = ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "Invalid code format.");
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(errors, "Barmark: Invalid code format.\n");
    // The dialog has been closed when the call returns.
    EXPECT_EQ(desktop.Dialogs(), c.shown == DesktopMessageShown::Dialog ? WarningDialog : "");
}

INSTANTIATE_TEST_SUITE_P(Environments, DesktopWarning,
    testing::Values(DesktopCase{"X11", ":77", nullptr, DesktopMessageShown::Dialog},
        DesktopCase{"Wayland", nullptr, "wayland-0", DesktopMessageShown::Dialog},
        DesktopCase{"NoDesktop", nullptr, nullptr, DesktopMessageShown::ErrorStreamOnly},
        DesktopCase{"EmptyDisplay", "", "", DesktopMessageShown::ErrorStreamOnly}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopWarningTool, GetsTheTextAsOneArgumentWithNothingInterpreted)
{
    FakeDesktop desktop;
    testing::internal::CaptureStderr();
    ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "<b>$(touch x)</b>; \"quoted\" & more");
    testing::internal::GetCapturedStderr();

    // The line breaks on both sides show that the text arrived whole: split at its blanks, it
    // would spread over several lines.
    EXPECT_NE(desktop.Dialogs().find("\n--text=<b>$(touch x)</b>; \"quoted\" & more\n"), std::string::npos);
}

TEST(DesktopWarningTool, ErrorsShowTheErrorIcon)
{
    FakeDesktop desktop;
    testing::internal::CaptureStderr();
    ShowDesktopMessage(MessageIcon::Error, "Fiscal Printer", "Communication timeout!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fiscal Printer: Communication timeout!\n");
    EXPECT_EQ(desktop.Dialogs(),
              "zenity\n--error\n--modal\n--no-markup\n--title=Fiscal Printer\n--text=Communication timeout!\n\n");
}

TEST(DesktopWarningTool, MissingToolStillLeavesTheErrorStream)
{
    FakeDesktop desktop;
    setenv("PATH", "/nonexistent", 1);
    testing::internal::CaptureStderr();
    DesktopMessageShown shown = ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "Invalid code format.");
    std::string errors = testing::internal::GetCapturedStderr();

    // A dialog was tried and failed, which is told apart from ErrorStreamOnly, the result without
    // a display.
    EXPECT_EQ(shown, DesktopMessageShown::DialogFailed);
    EXPECT_EQ(errors, "Barmark: Invalid code format.\n");
}

} // namespace
