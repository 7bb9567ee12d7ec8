#pragma once

#include "update/startup/UpdaterView.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

// A main window that shows nothing and costs next to nothing: it keeps only what the logic
// reads back (visibility, the lists and their selection), counts the calls, and notes when
// chosen texts first appear, which mark the phases of a run.
class QuietView : public UpdaterView {
public:
    using Moment = std::chrono::steady_clock::time_point;

    explicit QuietView(std::vector<std::string> marks);

    void SetVisible(Element element, bool visible) override;
    bool IsVisible(Element element) const override;
    void SetText(Element element, const std::string& text) override;
    void SetEnabled(Element, bool) override { ++calls; }
    void SetChecked(Element, bool) override { ++calls; }
    void SetFace(Face, FacePicture) override { ++calls; }
    void SetWindowSize(int, int) override { ++calls; }
    void SetHeight(Element, int) override { ++calls; }
    void MakeColorKeyWindow() override { ++calls; }
    void DisableX() override { ++calls; }
    void SetProgressRange(std::int32_t, std::int32_t) override { ++calls; }
    void SetProgressPosition(std::int32_t) override { ++calls; }
    void ClearList(Element list) override;
    void AddListLine(Element list, const std::string& line) override;
    int ListCount(Element list) const override;
    std::vector<std::string> ListLines(Element list) const override;
    void SelectListEntry(Element list, int index) override;
    int SelectedListEntry(Element list) const override;
    MessageAnswer ShowMessage(const MessageBoxText& message) override;
    void ShowTimedMessage(const MessageBoxText&, int) override { ++calls; }
    void SendWindowToBack() override { ++calls; }
    void BringWindowToFront() override { ++calls; }
    void SetWindowEnabled(bool) override { ++calls; }
    std::string BrowseForFolder(const std::string&) override;
    void ShellOpen(const std::string&) override { ++calls; }

    // When each mark was first set as a text; a mark never shown is missing.
    std::map<std::string, Moment> shown;
    // Boxes answered: Yes/No boxes are answered No.
    std::vector<std::string> messages;
    long long calls = 0;

private:
    std::vector<std::string> marks_;
    std::map<Element, bool> visible_;
    std::map<Element, std::vector<std::string>> lists_;
    std::map<Element, int> selected_;
};
