#pragma once

// The faces of the main window's picture buttons and how the mouse and the keyboard move
// them, apart from any picture, so that the rules hold for any toolkit and can be checked
// without a window. The window forwards each event of a face, a drag area or a keyboard
// twin here, shows the faces this reports, and carries out the action returned.
//
// Every change of the Update or Exit face is gated on that face's own state: nothing moves a
// disabled face, whatever the other face or event. The title-bar faces have no disabled state;
// the close face follows the mouse only while Command2 is enabled.

enum class ButtonFace { Normal, Over, Pressed, Disabled };
enum class TitleFace { Normal, Over, Pressed };

// The two working buttons; Command1 is the Update button's keyboard twin, Command2 the Exit's.
enum class FaceButton { Update, Exit };

// What the window does after an event.
enum class SkinAction { None, RunUpdate, ExitAction, Minimize, FocusCommand1, FocusCommand2 };

// The drag areas by the faces a move over them resets.
enum class DragArea {
    Heading,    // UpdateCaption, Label1, Label2, lblUpdateVersion: none
    Icon,       // Image1, lblDebugger: Update and Exit
    StatusLine, // lblStep, statUp, Label5: Update and Exit
    Background, // ImgMain: Update, Exit, close and minimize
};

class SkinFaces {
public:
    ButtonFace Face(FaceButton button) const;
    TitleFace Minimize() const { return minimize_; }
    TitleFace Close() const { return close_; }
    // The focus frame of a button is shown while its twin has the keyboard focus.
    bool FocusFrameShown(FaceButton button) const;

    // The run and the start-up set the disabled face; choosing a local folder the normal one.
    void SetFaceEnabled(FaceButton button, bool enabled);

    // Update and Exit faces (and their overlays). leftButtonOnly: the left button is the only
    // button held during the move. settingsPanelMode: the window was opened for the settings.
    SkinAction ButtonPressed(FaceButton button);
    void ButtonMoved(FaceButton button, bool leftButtonOnly, bool settingsPanelMode);
    void ButtonReleased(FaceButton button);
    static SkinAction ButtonClicked(FaceButton button, bool twinEnabled);

    void MinimizePressed();
    void MinimizeMoved();
    void MinimizeReleased();
    static SkinAction MinimizeClicked();

    void ClosePressed(bool command2Enabled);
    void CloseMoved(bool command2Enabled);
    void CloseReleased();
    static SkinAction CloseClicked(bool command2Enabled);

    // After any drag the move over the area started; the pointer leaving the window counts as
    // a move over the background, which lies under every button.
    void DragAreaMoved(DragArea area);
    void PointerLeftWindow();

    // The keyboard twin of button.
    void TwinFocusChanged(FaceButton button, bool hasFocus);
    void TwinSpaceDown(FaceButton button);
    void TwinKeyUp(FaceButton button);

private:
    void Show(FaceButton button, ButtonFace face);
    void ResetButtons();

    ButtonFace update_ = ButtonFace::Normal;
    ButtonFace exit_ = ButtonFace::Normal;
    TitleFace minimize_ = TitleFace::Normal;
    TitleFace close_ = TitleFace::Normal;
    bool updateFocus_ = false;
    bool exitFocus_ = false;
};
