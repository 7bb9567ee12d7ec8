/*
 * Keeps a window's state in maps and draws nothing, so the code driving it reads back the
 * visibility, list lines and selections it set. Questions are answered at once, so no run waits
 * for a user. Calls that change or ask something are counted; the const queries are not.
 */
#include "bench/update-run/QuietView.h"

#include <algorithm>

QuietView::QuietView(std::vector<std::string> marks) : marks_(std::move(marks))
{
    // Hidden as the window's design has them; everything else starts visible.
    for (Element hidden : {Element::Form1, Element::Form2, Element::cntSettings, Element::Picture4, Element::List1,
                           Element::List2, Element::Picture1})
        visible_[hidden] = false;
}

void QuietView::SetVisible(Element element, bool visible)
{
    ++calls;
    visible_[element] = visible;
}

bool QuietView::IsVisible(Element element) const
{
    auto found = visible_.find(element);
    // An element without an entry counts as visible, so only the hidden ones need listing at the
    // start.
    return found == visible_.end() || found->second;
}

void QuietView::SetText(Element, const std::string& text)
{
    ++calls;
    // try_emplace keeps the first time a marked text was shown; showing it again changes nothing.
    if (std::find(marks_.begin(), marks_.end(), text) != marks_.end())
        shown.try_emplace(text, std::chrono::steady_clock::now());
}

void QuietView::ClearList(Element list)
{
    ++calls;
    lists_[list].clear();
    // Back to -1, the same answer as for a list where nothing was ever selected.
    selected_[list] = -1;
}

void QuietView::AddListLine(Element list, const std::string& line)
{
    ++calls;
    lists_[list].push_back(line);
}

int QuietView::ListCount(Element list) const
{
    auto found = lists_.find(list);
    return found == lists_.end() ? 0 : static_cast<int>(found->second.size());
}

std::vector<std::string> QuietView::ListLines(Element list) const
{
    auto found = lists_.find(list);
    return found == lists_.end() ? std::vector<std::string>() : found->second;
}

void QuietView::SelectListEntry(Element list, int index)
{
    ++calls;
    selected_[list] = index;
}

int QuietView::SelectedListEntry(Element list) const
{
    auto found = selected_.find(list);
    return found == selected_.end() ? -1 : found->second;
}

MessageAnswer QuietView::ShowMessage(const MessageBoxText& message)
{
    ++calls;
    messages.push_back(message.text);
    // A yes-or-no question is always declined; any other message gets Ok.
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::string QuietView::BrowseForFolder(const std::string&)
{
    ++calls;
    return {};
}
