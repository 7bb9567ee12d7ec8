#include "ui/qt/WindowFixture.h"

#include "update/startup/StartupDriver.h"

#include "platform/EventPump.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

WindowFixture::WindowFixture()
    : windowed {.state = {},
                .programFolder = program,
                .systemFolder = TextOfPath(system),
                .ownPath = program / "update.exe",
                .commandLine = "",
                .view = window,
                .processes = processes,
                .modes = {}}
    , installation(windowed)
{
    AttachInstallation(installation);
    windowed.modes.showInformationWindow = [](Updater&) {};
    window.Attach(installation);
    window.ReplaceTimedMessageDuration(std::chrono::milliseconds(50));
    SetEventPump([] { QCoreApplication::processEvents(); });
    WriteSettings(source.string());
}

WindowFixture::~WindowFixture()
{
    SetEventPump(nullptr);
}

void WindowFixture::WriteTwoUpdates()
{
    WritePackage(source / "Update_0012.upd", {{"Ventaro.dat", "douasprezece"}});
    WritePackage(source / "Update_0013.upd", {{"Rapoarte.dat", "treisprezece"}});
    std::ofstream(source / "index.dat", std::ios::binary)
        << "12|15.12.2024|Update_0012.upd|Corectii la raportul Z^ imprimanta noua|https://ventaro.example/u^12|1\r\n"
           "13|20.12.2024|Update_0013.upd|Rapoarte noi||1\r\n";
}

std::optional<ProcessStopped> WindowFixture::Load(const std::string& commandLine)
{
    windowed.commandLine = commandLine;
    std::optional<ProcessStopped> stopped = Run([&] { Form_Load(windowed); });
    if (window.isVisible()) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    return stopped;
}

void WindowFixture::ShowOffered()
{
    windowed.modes.updateRun = [this](Updater&) { ++runsStarted; };
    windowed.state.OfferedList = {{"12|15.12.2024|Update_0012.upd|Doisprezece||1", "13|20.12.2024|Update_0013.upd|Treisprezece||1"}, 2};
    window.AddListLine(Element::lstUpdate, "Update_0012");
    window.AddListLine(Element::lstUpdate, "Update_0013");
    window.SelectListEntry(Element::lstUpdate, 0);
    window.SetVisible(Element::Form1, true);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void WindowFixture::Type(const QString& text)
{
    for (QChar character : text)
        QTest::keyClick(window.windowHandle(), character.toLatin1());
}

void WindowFixture::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}
