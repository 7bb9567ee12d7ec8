#include "update/ui/win32/MessageLoop.h"

#include <map>

namespace {

std::map<int, MessageFilter>& Filters()
{
    static std::map<int, MessageFilter> filters;
    return filters;
}

void Handle(MSG& message)
{
    // A filter may remove itself, or another, while it runs.
    std::map<int, MessageFilter> filters = Filters();
    for (auto& [handle, filter] : filters)
        if (filter(message))
            return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace

int AddMessageFilter(MessageFilter filter)
{
    static int next = 0;
    Filters().emplace(++next, std::move(filter));
    return next;
}

void RemoveMessageFilter(int handle)
{
    Filters().erase(handle);
}

void PumpWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Handle(message);
    }
}

int RunMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Handle(message);
    return static_cast<int>(message.wParam);
}
