#include "startup/RecordingView.h"

namespace {

const char* FaceName(Face face)
{
    return face == Face::imgUpdate ? "imgUpdate" : "imgIesire";
}

const char* PictureName(FacePicture picture)
{
    switch (picture) {
    case FacePicture::i_n:
        return "i_n";
    case FacePicture::i_o:
        return "i_o";
    case FacePicture::i_d:
        return "i_d";
    case FacePicture::i_dis:
        return "i_dis";
    }
    return "?";
}

} // namespace

RecordingView::RecordingView()
{
    for (Element hidden : {Element::Form1, Element::Form2, Element::cntSettings, Element::Picture4, Element::List1,
                           Element::List2, Element::Picture1})
        visible_[hidden] = false;
    checked_[Element::chkScrollList] = true;
}

void RecordingView::Record(const std::string& call)
{
    calls.push_back(call);
}

void RecordingView::SetVisible(Element element, bool visible)
{
    visible_[element] = visible;
    Record(std::string(visible ? "Show " : "Hide ") + ElementName(element));
}

bool RecordingView::IsVisible(Element element) const
{
    auto found = visible_.find(element);
    return found == visible_.end() || found->second;
}

void RecordingView::SetText(Element element, const std::string& text)
{
    texts_[element] = text;
    Record("SetText " + ElementName(element) + " " + text);
}

void RecordingView::SetEnabled(Element element, bool enabled)
{
    enabled_[element] = enabled;
    Record(std::string(enabled ? "Enable " : "Disable ") + ElementName(element));
}

void RecordingView::SetChecked(Element element, bool checked)
{
    checked_[element] = checked;
    Record(std::string(checked ? "Tick " : "Untick ") + ElementName(element));
}

void RecordingView::SetFace(Face face, FacePicture picture)
{
    faces_[face] = picture;
    Record(std::string("Face ") + FaceName(face) + " " + PictureName(picture));
}

void RecordingView::SetWindowSize(int width, int height)
{
    widthTwips = width;
    heightTwips = height;
    Record("Size " + std::to_string(width) + " x " + std::to_string(height));
}

void RecordingView::SetHeight(Element element, int height)
{
    heights[element] = height;
    Record("Height " + ElementName(element) + " " + std::to_string(height));
}

void RecordingView::MakeColorKeyWindow()
{
    colorKeyed = true;
    Record("MakeColorKeyWindow");
}

void RecordingView::DisableX()
{
    closeCommandRemoved = true;
    Record("DisableX");
}

void RecordingView::SetProgressRange(std::int32_t minimum, std::int32_t maximum)
{
    progressMinimum = minimum;
    progressMaximum = maximum;
    Record("ProgressRange " + std::to_string(minimum) + " " + std::to_string(maximum));
}

void RecordingView::SetProgressPosition(std::int32_t position)
{
    progressPosition = position;
    progressPositions.push_back(position);
    Record("Progress " + std::to_string(position));
}

void RecordingView::ClearList(Element list)
{
    lists_[list].clear();
    selected_[list] = -1;
    Record("Clear " + ElementName(list));
}

void RecordingView::AddListLine(Element list, const std::string& line)
{
    lists_[list].push_back(line);
    Record("Add " + ElementName(list) + " " + line);
}

int RecordingView::ListCount(Element list) const
{
    auto found = lists_.find(list);
    return found == lists_.end() ? 0 : static_cast<int>(found->second.size());
}

std::vector<std::string> RecordingView::ListLines(Element list) const
{
    auto found = lists_.find(list);
    return found == lists_.end() ? std::vector<std::string>{} : found->second;
}

void RecordingView::SelectListEntry(Element list, int index)
{
    selected_[list] = index < ListCount(list) ? index : -1;
    Record("Select " + ElementName(list) + " " + std::to_string(index));
}

int RecordingView::SelectedListEntry(Element list) const
{
    auto found = selected_.find(list);
    return found == selected_.end() ? -1 : found->second;
}

MessageAnswer RecordingView::ShowMessage(const MessageBoxText& message)
{
    messages.push_back(message);
    Record("Message " + message.title + ": " + message.text);
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (answers.empty())
        return MessageAnswer::No;
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingView::ShowTimedMessage(const MessageBoxText& message, int milliseconds)
{
    messages.push_back(message);
    Record("TimedMessage " + std::to_string(milliseconds) + " " + message.title + ": " + message.text);
}

void RecordingView::SendWindowToBack()
{
    Record("SendWindowToBack");
}

void RecordingView::BringWindowToFront()
{
    Record("BringWindowToFront");
}

void RecordingView::SetWindowEnabled(bool enabled)
{
    windowEnabled = enabled;
    Record(enabled ? "EnableWindow" : "DisableWindow");
}

std::string RecordingView::BrowseForFolder(const std::string& prompt)
{
    Record("BrowseForFolder " + prompt);
    if (folders.empty())
        return "";
    std::string folder = folders.front();
    folders.pop_front();
    return folder;
}

void RecordingView::ShellOpen(const std::string& document)
{
    opened.push_back(document);
    Record("ShellOpen " + document);
}

std::string RecordingView::Text(Element element) const
{
    auto found = texts_.find(element);
    return found == texts_.end() ? "" : found->second;
}

bool RecordingView::Enabled(Element element) const
{
    auto found = enabled_.find(element);
    return found == enabled_.end() || found->second;
}

bool RecordingView::Checked(Element element) const
{
    auto found = checked_.find(element);
    return found != checked_.end() && found->second;
}

FacePicture RecordingView::FaceOf(Face face) const
{
    auto found = faces_.find(face);
    return found == faces_.end() ? FacePicture::i_n : found->second;
}
