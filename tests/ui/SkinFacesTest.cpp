#include "update/ui/SkinFaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr FaceButton Update = FaceButton::Update;
constexpr FaceButton Exit = FaceButton::Exit;

// What the window forwards to the faces, and the window's own state it passes along.
struct Event {
    enum Kind {
        Press, Move, MoveLeftHeld, Release, Click, Enable,
        MinimizePress, MinimizeMove, MinimizeRelease, MinimizeClick,
        ClosePress, CloseMove, CloseRelease, CloseClick,
        Area, LeaveWindow, FocusIn, FocusOut, SpaceDown, KeyUp,
    };
    Kind kind;
    FaceButton button = Update;
    DragArea area = DragArea::Heading;
};

Event On(Event::Kind kind, FaceButton button)
{
    return {kind, button};
}

Event Over(DragArea area)
{
    return {Event::Area, Update, area};
}

struct Window {
    bool updateEnabled = true;  // the faces' and Command1's state at the start
    bool exitEnabled = true;    // the same for Command2
    bool settingsPanelMode = false;
};

SkinAction Apply(SkinFaces& faces, const Event& event, const Window& window)
{
    bool twinEnabled = event.button == Update ? window.updateEnabled : window.exitEnabled;
    switch (event.kind) {
    case Event::Press: return faces.ButtonPressed(event.button);
    case Event::Move: faces.ButtonMoved(event.button, false, window.settingsPanelMode); break;
    case Event::MoveLeftHeld: faces.ButtonMoved(event.button, true, window.settingsPanelMode); break;
    case Event::Release: faces.ButtonReleased(event.button); break;
    case Event::Click: return SkinFaces::ButtonClicked(event.button, twinEnabled);
    case Event::Enable: faces.SetFaceEnabled(event.button, true); break;
    case Event::MinimizePress: faces.MinimizePressed(); break;
    case Event::MinimizeMove: faces.MinimizeMoved(); break;
    case Event::MinimizeRelease: faces.MinimizeReleased(); break;
    case Event::MinimizeClick: return SkinFaces::MinimizeClicked();
    case Event::ClosePress: faces.ClosePressed(window.exitEnabled); break;
    case Event::CloseMove: faces.CloseMoved(window.exitEnabled); break;
    case Event::CloseRelease: faces.CloseReleased(); break;
    case Event::CloseClick: return SkinFaces::CloseClicked(window.exitEnabled);
    case Event::Area: faces.DragAreaMoved(event.area); break;
    case Event::LeaveWindow: faces.PointerLeftWindow(); break;
    case Event::FocusIn: faces.TwinFocusChanged(event.button, true); break;
    case Event::FocusOut: faces.TwinFocusChanged(event.button, false); break;
    case Event::SpaceDown: faces.TwinSpaceDown(event.button); break;
    case Event::KeyUp: faces.TwinKeyUp(event.button); break;
    }
    return SkinAction::None;
}

struct Shown {
    ButtonFace update = ButtonFace::Normal;
    ButtonFace exit = ButtonFace::Normal;
    TitleFace minimize = TitleFace::Normal;
    TitleFace close = TitleFace::Normal;
    bool updateFocus = false;
    bool exitFocus = false;
};

struct FaceCase {
    const char* name;
    Window window;
    std::vector<Event> events;
    Shown shown;
    std::vector<SkinAction> actions;
};

class Faces : public testing::TestWithParam<FaceCase> {};

TEST_P(Faces, FollowTheEvents)
{
    const FaceCase& c = GetParam();
    SkinFaces faces;
    faces.SetFaceEnabled(Update, c.window.updateEnabled);
    faces.SetFaceEnabled(Exit, c.window.exitEnabled);
    std::vector<SkinAction> actions;
    for (const Event& event : c.events) {
        if (SkinAction action = Apply(faces, event, c.window); action != SkinAction::None)
            actions.push_back(action);
    }
    EXPECT_EQ(faces.Face(Update), c.shown.update);
    EXPECT_EQ(faces.Face(Exit), c.shown.exit);
    EXPECT_EQ(faces.Minimize(), c.shown.minimize);
    EXPECT_EQ(faces.Close(), c.shown.close);
    EXPECT_EQ(faces.FocusFrameShown(Update), c.shown.updateFocus);
    EXPECT_EQ(faces.FocusFrameShown(Exit), c.shown.exitFocus);
    EXPECT_EQ(actions, c.actions);
}

using E = Event;
using B = ButtonFace;
using T = TitleFace;
using A = SkinAction;

constexpr Window Offered {};
constexpr Window Running {false, false, false};
constexpr Window Settings {false, true, true};
constexpr Window SettingsWithFolder {true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, Faces,
    testing::Values(
        FaceCase {"PressShowsPressedAndFocusesTheTwin", Offered, {On(E::Press, Update)}, {B::Pressed}, {A::FocusCommand1}},
        FaceCase {"PressReleaseClickRunsTheUpdate", Offered,
                  {On(E::Press, Update), On(E::Release, Update), On(E::Click, Update)}, {}, {A::FocusCommand1, A::RunUpdate}},
        FaceCase {"ExitPressReleaseClickIsTheExitAction", Offered,
                  {On(E::Press, Exit), On(E::Release, Exit), On(E::Click, Exit)}, {}, {A::FocusCommand2, A::ExitAction}},
        FaceCase {"LeftHeldOverUpdateKeepsThePressedFace", Offered,
                  {On(E::Press, Update), On(E::MoveLeftHeld, Update)}, {B::Pressed}, {A::FocusCommand1}},
        FaceCase {"HoverShowsOverAndTheOtherNormal", Offered, {On(E::Move, Exit), On(E::Move, Update)}, {B::Over, B::Normal}, {}},
        FaceCase {"ExitHoverResetsUpdate", Offered, {On(E::Move, Update), On(E::Move, Exit)}, {B::Normal, B::Over}, {}},
        FaceCase {"RunBlocksTheUpdateAndExitFacesAndButtons", Running,
                  {On(E::Move, Update), On(E::Press, Update), On(E::Release, Update), On(E::Click, Update),
                   On(E::Move, Exit), On(E::Press, Exit), On(E::Release, Exit), On(E::Click, Exit),
                   On(E::SpaceDown, Update), On(E::SpaceDown, Exit), Over(DragArea::Background)},
                  {B::Disabled, B::Disabled}, {}},
        FaceCase {"RunKeepsTheCloseFaceNormalWhenPressed", Running,
                  {{E::CloseMove}, {E::ClosePress}, {E::CloseClick}}, {B::Disabled, B::Disabled}, {}},
        FaceCase {"RunLeavesMinimizeWorking", Running,
                  {{E::MinimizePress}, {E::MinimizeRelease}, {E::MinimizeClick}}, {B::Disabled, B::Disabled}, {A::Minimize}},
        FaceCase {"SettingsExitHoverLeavesUpdateDisabled", Settings, {On(E::Move, Exit)}, {B::Disabled, B::Over}, {}},
        FaceCase {"SettingsExitHoverLeavesUpdateOverOnceEnabled", SettingsWithFolder,
                  {On(E::Move, Update), On(E::Move, Exit)}, {B::Over, B::Over}, {}},
        FaceCase {"HoverOnDisabledUpdateStillResetsExit", Settings,
                  {On(E::Move, Exit), On(E::Move, Update)}, {B::Disabled, B::Normal}, {}},
        FaceCase {"ChosenFolderSetsTheNormalFace", Settings, {On(E::Enable, Update)}, {B::Normal}, {}},
        FaceCase {"ClickWithTheTwinDisabledDoesNothing", Settings, {On(E::Click, Update)}, {B::Disabled}, {}},
        FaceCase {"MinimizeHoverResetsClose", Offered, {{E::CloseMove}, {E::MinimizeMove}}, {.minimize = T::Over}, {}},
        FaceCase {"PressedMinimizeStaysPressedOnMove", Offered,
                  {{E::MinimizePress}, {E::MinimizeMove}}, {.minimize = T::Pressed}, {}},
        FaceCase {"CloseHoverResetsMinimize", Offered, {{E::MinimizeMove}, {E::CloseMove}}, {.close = T::Over}, {}},
        FaceCase {"PressedCloseStaysPressedOnMove", Offered, {{E::ClosePress}, {E::CloseMove}}, {.close = T::Pressed}, {}},
        FaceCase {"ClosePressReleaseClickIsTheExitAction", Offered,
                  {{E::ClosePress}, {E::CloseRelease}, {E::CloseClick}}, {}, {A::ExitAction}},
        FaceCase {"HeadingsResetNothing", Offered,
                  {On(E::Move, Update), {E::CloseMove}, Over(DragArea::Heading)}, {.update = B::Over, .close = T::Over}, {}},
        FaceCase {"IconResetsTheButtons", Offered,
                  {On(E::Move, Update), {E::CloseMove}, Over(DragArea::Icon)}, {.close = T::Over}, {}},
        FaceCase {"StatusLinesResetTheButtons", Offered,
                  {On(E::Press, Exit), {E::CloseMove}, Over(DragArea::StatusLine)}, {.close = T::Over}, {A::FocusCommand2}},
        FaceCase {"BackgroundResetsEveryFace", Offered,
                  {On(E::Move, Update), {E::CloseMove}, Over(DragArea::Background)}, {}, {}},
        FaceCase {"LeavingTheWindowResetsLikeTheBackground", Offered,
                  {On(E::Move, Exit), {E::MinimizeMove}, {E::LeaveWindow}}, {}, {}},
        FaceCase {"SpaceOnTheTwinPresses", Offered, {On(E::SpaceDown, Exit)}, {.exit = B::Pressed}, {}},
        FaceCase {"KeyUpOnTheTwinReleases", Offered, {On(E::SpaceDown, Exit), On(E::KeyUp, Exit)}, {}, {}},
        FaceCase {"FocusFrameFollowsTheTwinsFocus", Offered,
                  {On(E::FocusIn, Update), On(E::FocusOut, Update), On(E::FocusIn, Exit)}, {.exitFocus = true}, {}}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

} // namespace
