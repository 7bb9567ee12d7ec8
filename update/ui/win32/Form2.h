#pragma once

#include "update/ui/UpdateInformation.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The information window on Win32: a fixed tool window with a title bar and its close button
// only, titled "Informatii Update Local", whose tree view (the common control, lines from the
// root, a picture per node) lists the applied updates with their files, beside the details of
// the selected one. Closing it calls closed (which ends the program). Child windows carry the
// control identifiers of Form2ControlId and their texts.
class Form2 {
public:
    Form2(const UpdateInformation& information, std::function<void()> closed);
    ~Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    HWND Handle() const { return window_; }
    HWND Child(std::string_view name) const;
    // Centred on the screen.
    void ShowCentred();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Build();
    void FillTree();
    void ShowDetails(const InformationDetails& details);
    void NodeSelected(HTREEITEM item);
    void Toggle();
    void Paint();

    UpdateInformation information_;
    std::function<void()> closed_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HIMAGELIST nodePictures_ = nullptr;
    std::map<std::string, HWND, std::less<>> children_;
    // The node of each tree item: its update (from 0) and whether it is one of the files.
    std::map<HTREEITEM, std::pair<int, bool>> nodes_;
    std::string toggle_ = "exp";
    int filter_ = 0;
};

int Form2ControlId(std::string_view name);
