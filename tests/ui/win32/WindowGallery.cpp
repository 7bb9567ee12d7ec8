// window_gallery.exe STATE: the Win32 windows in one of the states the screenshots show
// (offered, running, complete, settings, debug, information), set as the updater's logic sets
// them, until the program is ended from outside. The pictures of the Windows build come from
// here until the updater itself builds for Windows.

#include "update/ui/win32/Form1.h"
#include "update/ui/win32/Form2.h"
#include "update/ui/win32/MessageBoxes.h"
#include "update/ui/win32/MessageLoop.h"

#include "update/startup/WindowGeometry.h"

#include <objbase.h>

#include <string>

namespace {

class NoEvents : public Form1Events {
public:
    void RunUpdate() override {}
    void ExitAction() override {}
    void SettingsClicked() override {}
    void SelectionChanged() override {}
    void LinkClicked() override {}
    void LocalUpdateTicked(bool) override {}
    void MovedFilesTicked(bool) override {}
    void ScrollListTicked(bool) override {}
    void HideClicked() override {}
    void EndClicked() override {}
    void List1DoubleClicked(int) override {}
    void List2DoubleClicked(int) override {}
    void DebugViewOpened() override {}
    void SessionEnding() override {}
    bool SettingsPanelMode() const override { return false; }
    std::string FolderDialogStart(const std::string& home) const override { return home; }
    std::string AccessWord() const override { return "pivolank"; }
};

void Offered(Form1& window)
{
    window.SetProgressRange(0, 100);
    window.SetVisible(Element::imgSettings, false);
    window.AddListLine(Element::lstUpdate, "Update_0012");
    window.AddListLine(Element::lstUpdate, "Update_0013");
    window.SelectListEntry(Element::lstUpdate, 0);
    window.SetText(Element::txtInfo, "Corectii la raportul Z, imprimanta fiscala noua, cursul valutar din BNR.");
    window.SetText(Element::lblLink, "https://www.ventaro.example/update,12");
    window.SetVisible(Element::Picture1, true);
    window.SetText(Element::statUp, "2 update-uri disponibile .");
    window.SetText(Element::lblUpdateVersion, "Ver. 1.0.0.0");
}

void Running(Form1& window)
{
    for (Element element : {Element::lstUpdate, Element::Command1, Element::Command2})
        window.SetEnabled(element, false);
    window.SetFace(Face::imgUpdate, FacePicture::i_dis);
    window.SetFace(Face::imgIesire, FacePicture::i_dis);
    window.SelectListEntry(Element::lstUpdate, 1);
    window.SetText(Element::txtInfo, "Rapoarte noi de stoc si de vanzari pe casier.");
    window.SetVisible(Element::Picture1, false);
    window.SetText(Element::lblStep, "Total 1 din 2");
    window.SetText(Element::statUp, "Descarc update ...");
    window.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare 50% ]");
    window.SetProgressPosition(50);
}

void Debug(Form1& window)
{
    Running(window);
    for (const char* line : {"Descarc Update_0012.upd", "Dezarhivez Update_0012.upd", "Instalez Ventaro.dat",
                             "Descarc Update_0013.upd"})
        window.AddListLine(Element::List1, line);
    window.SetWindowSize(DebugViewWidth, DebugViewHeight);
    window.SetVisible(Element::List1, true);
    window.SetVisible(Element::Picture4, true);
}

void Settings(Form1& window)
{
    window.SetProgressRange(0, 100);
    window.SetVisible(Element::cntSettings, true);
    window.SetText(Element::Label1, "Setari:");
    window.SetVisible(Element::Label2, false);
    window.SetEnabled(Element::Command1, false);
    window.SetFace(Face::imgUpdate, FacePicture::i_dis);
    window.SetChecked(Element::chkCheck1, true);
    window.SetText(Element::lblPath, "C:\\Ventaro\\Update Local");
}

} // namespace

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string state = argc > 1 ? argv[1] : "offered";
    if (state == "information") {
        UpdateInformation information;
        information.versionText = "Ver. 1.0.0.0";
        InformationDetails details {"Update Nr.: 12", "Data lansare: 15.12.2024",
                                    "Data efectuare update: 15.12.2024  10:27:31", "Dimensiune update: 1.52 MB",
                                    "https://www.ventaro.example/update,12",
                                    "Corectii la raportul Z, imprimanta fiscala noua, cursul valutar din BNR."};
        information.nodes.push_back({"12 -  15.12.2024  10:27:31",
                                     {"Ventaro.dat", "Rapoarte/Stoc.rpt", "Rapoarte/Vanzari.rpt"}, 1, 1, details,
                                     details});
        information.nodes.push_back({"13 -  20.12.2024  11:02:45", {"Rapoarte.dat"}, 2, 2, details, details});
        information.firstDetails = details;
        Form2 window(information, [] { PostQuitMessage(0); });
        window.ShowCentred();
        TreeView_Expand(window.Child("Tree1"), TreeView_GetRoot(window.Child("Tree1")), TVE_EXPAND);
        return RunMessageLoop();
    }
    NoEvents events;
    Form1 window;
    window.Attach(events);
    window.MakeColorKeyWindow();
    window.DisableX();
    Offered(window);
    if (state == "running" || state == "complete")
        Running(window);
    else if (state == "debug")
        Debug(window);
    else if (state == "settings")
        Settings(window);
    window.SetVisible(Element::Form1, true);
    if (state == "complete") {
        window.SetText(Element::lblStep, "");
        window.SetText(Element::statUp, "Update complet !");
        window.SetText(Element::UpdateCaption, "Update Ventaro");
        window.SetProgressPosition(100);
        window.SetWindowEnabled(false);
        ShowTimedMessageBox({"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"},
                            std::chrono::milliseconds(60000));
    }
    return RunMessageLoop();
}
