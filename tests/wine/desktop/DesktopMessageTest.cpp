// The desktop message on Windows: a message box with the icon, closed before the call returns.

#include "ShownBox.h"

#include "platform/DesktopMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopMessage, APersonsSessionHasADesktop)
{
    EXPECT_TRUE(DesktopPresent());
}

struct IconCase {
    const char* name;
    MessageIcon icon;
    LPCWSTR systemIcon;
};

class MessageBoxIcon : public testing::TestWithParam<IconCase> {};

// The box is also asked to stay on top (MB_TOPMOST); Wine 8 does not make it a topmost
// window, so that is not looked at here.
TEST_P(MessageBoxIcon, ShowsTheTextWithTheIconAndOnlyOk)
{
    std::future<ShownBox> box = PressOkWhenShown(L"Fiscal Printer");
    testing::internal::CaptureStderr();
    DesktopMessageShown shown = ShowDesktopMessage(GetParam().icon, "Fiscal Printer", "Communication timeout!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fiscal Printer: Communication timeout!\n");
    EXPECT_EQ(shown, DesktopMessageShown::Dialog);
    ShownBox seen = box.get();
    ASSERT_TRUE(seen.found) << "no box came up";
    EXPECT_EQ(seen.text, L"Communication timeout!");
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, GetParam().systemIcon));
    EXPECT_TRUE(seen.onlyOk);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxIcon,
                         testing::Values(IconCase{"Exclamation", MessageIcon::Exclamation, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION)},
                                         IconCase{"Error", MessageIcon::Error, reinterpret_cast<LPCWSTR>(IDI_ERROR)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts are bytes of the system's code page, shown as the characters they are there.
TEST(DesktopMessage, TextsAreOfTheSystemsCodePage)
{
    const char text[] = "Pl\xE3tit";
    wchar_t expected[16] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, expected, 16);
    std::future<ShownBox> box = PressOkWhenShown(L"Casa");
    testing::internal::CaptureStderr();
    ShowDesktopMessage(MessageIcon::Error, "Casa", text);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.get().text, expected);
}

// Modal to the window the caller has active, which takes no input until the box is closed.
TEST(DesktopMessage, IsModalToTheCallersActiveWindow)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    SetActiveWindow(window);
    std::future<ShownBox> box = PressOkWhenShown(L"Barmark", window);
    testing::internal::CaptureStderr();
    ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "Invalid code format.");
    testing::internal::GetCapturedStderr();
    ShownBox seen = box.get();
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(window));
    DestroyWindow(window);
}

} // namespace
