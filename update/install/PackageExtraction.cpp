#include "update/install/PackageExtraction.h"

#include "update/install/InstallMember.h"
#include "update/install/UpdateFileList.h"

#include "update/startup/DebugView.h"

#include "platform/DiskFlush.h"
#include "platform/EventPump.h"
#include "platform/PathText.h"

namespace {

// Error 12 is a file left for the next boot, which is no failure.
constexpr int FileLeftForBoot = 12;

class MainWindowListener : public ZipListener {
public:
    MainWindowListener(Installation& installation, bool showProgress)
        : installation_(installation), view_(installation.updater.view), showProgress_(showProgress)
    {
    }

    void Progress(int32_t Percent, bool& Cancel) override
    {
        Cancel = false;
        if (!showProgress_)
            return;
        PumpEvents();
        view_.SetText(Element::UpdateCaption, "Update Ventaro [ Dezarhivez " + std::to_string(Percent) + "% ]");
        view_.SetProgressPosition(Percent);
    }
    void status(const std::string&) override {}
    void ZipError(int32_t number, const std::string& Description) override
    {
        if (number == FileLeftForBoot)
            return;
        installation_.run.packageFailure = Description;
        AddLogLine(installation_.updater, Description);
    }
    void ExtractionStarted() override
    {
        AddLogLine(installation_.updater, "   --> Update: " + installation_.run.CurrentPackageName);
    }
    void EntryStarted() override
    {
        view_.SetVisible(Element::statUp, true);
        view_.SetText(Element::statUp, "Dezarhivez update ...");
        view_.SetText(Element::Label5, "");
    }
    void MemberListed(const std::string& name) override
    {
        ++listed;
        AppendToUpdateFileList(installation_.run.UpdateFileList, name);
    }
    void ExtractionEnded() override
    {
        view_.SetVisible(Element::statUp, false);
        view_.SetText(Element::statUp, "");
    }

    int listed = 0;

private:
    Installation& installation_;
    UpdaterView& view_;
    bool showProgress_;
};

} // namespace

PackageExtraction ExtractPackage(Installation& installation, const std::filesystem::path& package, bool showProgress)
{
    installation.run.packageFailure.clear();
    installation.membersInstalled = 0;
    installation.placedFiles.clear();
    installation.runningPrograms = installation.updater.processes.RunningProgramNames();
    MainWindowListener listener(installation, showProgress);
    ZipExtractionClass reader(listener, [&installation](const std::string& folder, const std::string& name,
                                                        ZipExtractionClass& member) {
        InstallMember(installation, folder, name, member);
    });
    if (!reader.OpenZip(TextOfPath(package)))
        return PackageExtraction::NotOpened;
    if (!reader.Extract(TextOfPath(installation.updater.programFolder), true, true))
        return PackageExtraction::Failed;
    reader.CloseZip();
    // A member the reader passed over without a word (a broken header, data cut short) is
    // as much missing as one it reported.
    bool complete = installation.run.packageFailure.empty() && installation.membersInstalled == listener.listed;
    if (!complete)
        return PackageExtraction::Incomplete;
    // The lists record the package as installed: after a power cut its files must be there.
    if (std::optional<std::string> failure = FlushToDisk(installation.placedFiles)) {
        installation.run.packageFailure = "Can't flush to the disk " + *failure;
        AddLogLine(installation.updater, installation.run.packageFailure);
        return PackageExtraction::Incomplete;
    }
    return PackageExtraction::Extracted;
}
