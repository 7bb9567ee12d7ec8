#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Everything the updater's logic does to its windows, as plain calls, so that the driver, the
// update run and the rollback run work the same behind the Qt windows and behind a recording
// view in the tests. Elements are named as the windows name them (each widget's objectName).
//
// A setter never calls back into the logic: where a change of a control has a handler (a
// check box that is ticked, an entry that is selected), the logic runs that handler itself.
// Sizes are in twips (15 to a pixel at 96 dots per inch).

enum class Element {
    Form1,
    Form2,
    UpdateCaption,
    Label1,
    Label2,
    Label5,
    lblStep,
    statUp,
    lblUpdateVersion,
    lblPath,
    lblLink,
    txtInfo,
    Picture1,
    Picture4,
    cntSettings,
    imgSettings,
    chkCheck1,
    chkArray,
    chkScrollList,
    lstUpdate,
    List1,
    List2,
    Command1,
    Command2,
};

// The element's name, which is also its widget's objectName.
std::string ElementName(Element element);

// The two picture buttons of the main window and the pictures their faces show.
enum class Face { imgUpdate, imgIesire };
enum class FacePicture { i_n, i_o, i_d, i_dis };

enum class MessageIcon { Information, Question, Exclamation, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// A message box; "\r\n" in the text is a line break.
struct MessageBoxText {
    std::string title;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    std::string text;

    bool operator==(const MessageBoxText&) const = default;
};

class UpdaterView {
public:
    virtual ~UpdaterView() = default;

    // Form1 and Form2 are shown modeless; hiding Form1 keeps its state.
    virtual void SetVisible(Element element, bool visible) = 0;
    virtual bool IsVisible(Element element) const = 0;
    virtual void SetText(Element element, const std::string& text) = 0;
    virtual void SetEnabled(Element element, bool enabled) = 0;
    virtual void SetChecked(Element element, bool checked) = 0;
    virtual void SetFace(Face face, FacePicture picture) = 0;

    virtual void SetWindowSize(int widthTwips, int heightTwips) = 0;
    // Picture4, the debug panel, is the one element whose height changes.
    virtual void SetHeight(Element element, int heightTwips) = 0;
    // The main window shows the desktop through its magenta pixels.
    virtual void MakeColorKeyWindow() = 0;
    // The main window offers no system close command.
    virtual void DisableX() = 0;

    virtual void SetProgressRange(std::int32_t minimum, std::int32_t maximum) = 0;
    virtual void SetProgressPosition(std::int32_t position) = 0;

    // List boxes (lstUpdate, List1, List2); entries are counted from 0, -1 selects none.
    virtual void ClearList(Element list) = 0;
    virtual void AddListLine(Element list, const std::string& line) = 0;
    virtual int ListCount(Element list) const = 0;
    virtual std::vector<std::string> ListLines(Element list) const = 0;
    virtual void SelectListEntry(Element list, int index) = 0;
    virtual int SelectedListEntry(Element list) const = 0;

    // Waits for the user's answer, handling other window events meanwhile.
    virtual MessageAnswer ShowMessage(const MessageBoxText& message) = 0;
    // An OK box without owner, on top of other windows, that closes by itself.
    virtual void ShowTimedMessage(const MessageBoxText& message, int milliseconds) = 0;

    // The main window's place among the other windows, and whether it takes input; a window
    // that takes no input still looks as it did.
    virtual void SendWindowToBack() = 0;
    virtual void BringWindowToFront() = 0;
    virtual void SetWindowEnabled(bool enabled) = 0;

    // The folder chosen in the desktop's folder dialog with the prompt as its title; empty
    // when the user cancelled.
    virtual std::string BrowseForFolder(const std::string& prompt) = 0;
    // Opens a document or link with the desktop's default handler.
    virtual void ShellOpen(const std::string& document) = 0;
};
