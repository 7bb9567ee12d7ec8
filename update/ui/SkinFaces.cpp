#include "update/ui/SkinFaces.h"

namespace {

FaceButton Other(FaceButton button)
{
    return button == FaceButton::Update ? FaceButton::Exit : FaceButton::Update;
}

} // namespace

ButtonFace SkinFaces::Face(FaceButton button) const
{
    return button == FaceButton::Update ? update_ : exit_;
}

bool SkinFaces::FocusFrameShown(FaceButton button) const
{
    return button == FaceButton::Update ? updateFocus_ : exitFocus_;
}

void SkinFaces::Show(FaceButton button, ButtonFace face)
{
    ButtonFace& shown = button == FaceButton::Update ? update_ : exit_;
    if (shown != ButtonFace::Disabled)
        shown = face;
}

void SkinFaces::SetFaceEnabled(FaceButton button, bool enabled)
{
    (button == FaceButton::Update ? update_ : exit_) = enabled ? ButtonFace::Normal : ButtonFace::Disabled;
}

SkinAction SkinFaces::ButtonPressed(FaceButton button)
{
    if (Face(button) == ButtonFace::Disabled)
        return SkinAction::None;
    Show(button, ButtonFace::Pressed);
    return button == FaceButton::Update ? SkinAction::FocusCommand1 : SkinAction::FocusCommand2;
}

void SkinFaces::ButtonMoved(FaceButton button, bool leftButtonOnly, bool settingsPanelMode)
{
    // Dragging with the left button keeps the pressed face.
    if (leftButtonOnly)
        return;
    Show(button, ButtonFace::Over);
    // In the settings the Exit button leaves the Update face alone.
    if (button == FaceButton::Update || !settingsPanelMode)
        Show(Other(button), ButtonFace::Normal);
}

void SkinFaces::ButtonReleased(FaceButton button)
{
    Show(button, ButtonFace::Normal);
}

SkinAction SkinFaces::ButtonClicked(FaceButton button, bool twinEnabled)
{
    if (!twinEnabled)
        return SkinAction::None;
    return button == FaceButton::Update ? SkinAction::RunUpdate : SkinAction::ExitAction;
}

void SkinFaces::MinimizePressed()
{
    minimize_ = TitleFace::Pressed;
}

void SkinFaces::MinimizeMoved()
{
    if (minimize_ != TitleFace::Pressed)
        minimize_ = TitleFace::Over;
    close_ = TitleFace::Normal;
}

void SkinFaces::MinimizeReleased()
{
    minimize_ = TitleFace::Normal;
}

SkinAction SkinFaces::MinimizeClicked()
{
    return SkinAction::Minimize;
}

void SkinFaces::ClosePressed(bool command2Enabled)
{
    if (command2Enabled)
        close_ = TitleFace::Pressed;
}

void SkinFaces::CloseMoved(bool command2Enabled)
{
    if (command2Enabled && close_ != TitleFace::Pressed)
        close_ = TitleFace::Over;
    minimize_ = TitleFace::Normal;
}

void SkinFaces::CloseReleased()
{
    close_ = TitleFace::Normal;
}

SkinAction SkinFaces::CloseClicked(bool command2Enabled)
{
    return command2Enabled ? SkinAction::ExitAction : SkinAction::None;
}

void SkinFaces::ResetButtons()
{
    Show(FaceButton::Update, ButtonFace::Normal);
    Show(FaceButton::Exit, ButtonFace::Normal);
}

void SkinFaces::DragAreaMoved(DragArea area)
{
    if (area == DragArea::Heading)
        return;
    ResetButtons();
    if (area == DragArea::Background) {
        close_ = TitleFace::Normal;
        minimize_ = TitleFace::Normal;
    }
}

void SkinFaces::PointerLeftWindow()
{
    DragAreaMoved(DragArea::Background);
}

void SkinFaces::TwinFocusChanged(FaceButton button, bool hasFocus)
{
    (button == FaceButton::Update ? updateFocus_ : exitFocus_) = hasFocus;
}

void SkinFaces::TwinSpaceDown(FaceButton button)
{
    Show(button, ButtonFace::Pressed);
}

void SkinFaces::TwinKeyUp(FaceButton button)
{
    Show(button, ButtonFace::Normal);
}
