#pragma once

#include "update/startup/UpdaterView.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// A main window that keeps what the logic did to it, in order, and answers message boxes and
// folder dialogs from a script. Elements start as the window's design has them.
class RecordingView : public UpdaterView {
public:
    RecordingView();

    void SetVisible(Element element, bool visible) override;
    bool IsVisible(Element element) const override;
    void SetText(Element element, const std::string& text) override;
    void SetEnabled(Element element, bool enabled) override;
    void SetChecked(Element element, bool checked) override;
    void SetFace(Face face, FacePicture picture) override;
    void SetWindowSize(int widthTwips, int heightTwips) override;
    void SetHeight(Element element, int heightTwips) override;
    void MakeColorKeyWindow() override;
    void DisableX() override;
    void SetProgressRange(std::int32_t minimum, std::int32_t maximum) override;
    void SetProgressPosition(std::int32_t position) override;
    void ClearList(Element list) override;
    void AddListLine(Element list, const std::string& line) override;
    int ListCount(Element list) const override;
    std::vector<std::string> ListLines(Element list) const override;
    void SelectListEntry(Element list, int index) override;
    int SelectedListEntry(Element list) const override;
    MessageAnswer ShowMessage(const MessageBoxText& message) override;
    void ShowTimedMessage(const MessageBoxText& message, int milliseconds) override;
    void SendWindowToBack() override;
    void BringWindowToFront() override;
    void SetWindowEnabled(bool enabled) override;
    std::string BrowseForFolder(const std::string& prompt) override;
    void ShellOpen(const std::string& document) override;

    std::string Text(Element element) const;
    bool Enabled(Element element) const;
    bool Checked(Element element) const;
    FacePicture FaceOf(Face face) const;

    // Every call, in order, as one line each ("SetText statUp 2 update-uri disponibile .").
    std::vector<std::string> calls;
    // The boxes shown, in order; timed ones too.
    std::vector<MessageBoxText> messages;
    // Answers to Yes/No boxes, taken in order; when none is left the answer is No.
    std::deque<MessageAnswer> answers;
    // Folders the folder dialog returns, in order; when none is left it is cancelled.
    std::deque<std::string> folders;
    std::vector<std::string> opened;

    int widthTwips = 0;
    int heightTwips = 0;
    std::map<Element, int> heights;
    std::int32_t progressMinimum = 1;
    std::int32_t progressMaximum = 100;
    std::int32_t progressPosition = 0;
    std::vector<std::int32_t> progressPositions;
    bool colorKeyed = false;
    bool closeCommandRemoved = false;
    bool windowEnabled = true;

private:
    void Record(const std::string& call);

    std::map<Element, bool> visible_;
    std::map<Element, std::string> texts_;
    std::map<Element, bool> enabled_;
    std::map<Element, bool> checked_;
    std::map<Face, FacePicture> faces_;
    std::map<Element, std::vector<std::string>> lists_;
    std::map<Element, int> selected_;
};
