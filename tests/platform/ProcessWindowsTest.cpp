#include "platform/Process.h"

#include "platform/SpecialFolder.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"

#include <windows.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct Started {
    long windowState = -2;
    std::filesystem::path folder;
};

Started ReadMark(const std::filesystem::path& mark)
{
    Started started;
    std::ifstream in(mark);
    std::string folder;
    in >> started.windowState;
    std::getline(in >> std::ws, folder);
    started.folder = folder;
    return started;
}

TEST(ProcessWindowsTest, StartProgramShowsTheWindowAsAskedInTheProgramFolder)
{
    TempFolder folder;
    for (auto [style, state] : {std::pair{WindowStyle::Normal, SW_SHOWNORMAL}, std::pair{WindowStyle::Hidden, SW_HIDE}}) {
        std::filesystem::path mark = folder / ("started-" + std::to_string(state));
        ASSERT_TRUE(StartProgram({TEST_PROGRAM, "mark", mark.string(), "0"}, style));
        // Under Wine the renamed mark was once seen a moment before it could be opened,
        // under load: read until it reads whole.
        Started started;
        ASSERT_TRUE(Eventually([&] {
            started = ReadMark(mark);
            return !started.folder.empty();
        }, std::chrono::seconds(20)));
        EXPECT_EQ(started.windowState, state);
        EXPECT_EQ(started.folder, ProgramFolder());
    }
}

TEST(ProcessWindowsTest, StartProgramTakesARelativeProgramFromTheProgramFolder)
{
    TempFolder folder;
    std::filesystem::path mark = folder / "started";
    ASSERT_TRUE(StartProgram({std::filesystem::path(TEST_PROGRAM).filename().string(), "mark", mark.string(), "0"},
                             WindowStyle::Hidden));
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(mark); }, std::chrono::seconds(20)));
}

// A window of this thread that only counts what reaches it, and whether the child had
// ended by then.
class CountingWindow {
public:
    explicit CountingWindow(std::filesystem::path childEnded) : childEnded_(std::move(childEnded))
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CountingWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VentaroCountingWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CountingWindow() { DestroyWindow(window_); }

    HWND Handle() const { return window_; }
    int beforeTheEnd = 0;
    int afterTheEnd = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_APP) {
            ++(std::filesystem::exists(self->childEnded_) ? self->afterTheEnd : self->beforeTheEnd);
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::filesystem::path childEnded_;
    HWND window_ = nullptr;
};

TEST(ProcessWindowsTest, ShellAndWaitHandsWindowMessagesOverWhileTheChildRuns)
{
    TempFolder folder;
    const std::filesystem::path done = folder / "done";
    CountingWindow window(done);
    ASSERT_TRUE(window.Handle());
    PostMessageW(window.Handle(), WM_APP, 0, 0);
    // A message sent from another thread waits until this thread takes its messages.
    std::thread sender([&] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window.Handle(), WM_APP, 0, 0, SMTO_NORMAL, 20000, &answer);
    });
    EXPECT_TRUE(ShellAndWait({TEST_PROGRAM, "mark", done.string(), "1000"}, WindowStyle::Hidden));
    sender.join();
    EXPECT_TRUE(std::filesystem::exists(done));
    EXPECT_EQ(window.beforeTheEnd, 2);
    EXPECT_EQ(window.afterTheEnd, 0);
}

} // namespace
