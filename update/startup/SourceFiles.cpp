#include "update/startup/SourceFiles.h"

#include "update/startup/DebugView.h"
#include "update/startup/Download.h"
#include "update/startup/PackageName.h"
#include "update/startup/SignatureCheck.h"

#include "platform/FileOps.h"
#include "platform/TextLines.h"

namespace {

// The copy or the download of one file, as it stands.
FetchOutcome Bring(Updater& updater, const FileSource& source, const std::string& name,
                   const std::filesystem::path& target, SourceFileKind kind, bool showsProgress)
{
    if (source.isFolder) {
        if (CopyFileOver(std::filesystem::path(source.location) / name, target))
            return {true, ""};
        DeleteFile(target);
        return {false, "cannot copy " + name + " from " + source.location};
    }
    UpdaterView& view = updater.view;
    std::function<void(int)> showProgress;
    if (showsProgress)
        showProgress = [&view](int percent) {
            view.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare " + std::to_string(percent) + "% ]");
            view.SetProgressPosition(percent);
        };
    std::string url = source.location + "/" + PercentEncoded(name);
    const DownloadSettings& settings = updater.state.Download;
    DownloadResult result = kind == SourceFileKind::Package ? DownloadPackage(url, target, settings, showProgress)
                                                            : DownloadFile(url, target, settings, showProgress);
    return {result.arrived, result.reason};
}

} // namespace

FileSource CurrentSource(const UpdaterState& state)
{
    if (!state.LocalFolder.empty())
        return {state.LocalFolder, true};
    return {state.UpdateSource, state.SourceIsFolder};
}

bool IsWebSource(const std::string& source)
{
    std::string lower = ToLowerAscii(source);
    return lower.find("http://") != std::string::npos || lower.find("https://") != std::string::npos;
}

FetchOutcome FetchSourceFile(Updater& updater, const FileSource& source, const std::string& name,
                             const std::filesystem::path& target, SourceFileKind kind)
{
    const SourceTrust& trust = updater.state.Trust;
    if (!trust.TrustsAnything()) {
        DeleteFile(target);
        return {false, "no key to check it with"};
    }
    FetchOutcome fetched = Bring(updater, source, name, target, kind, true);
    if (!fetched || trust.mode == SourceTrust::Mode::Unsigned)
        return fetched;
    std::filesystem::path signature = target;
    signature += ".minisig";
    SignatureCheck check = Bring(updater, source, name + ".minisig", signature, SourceFileKind::Whole, false)
                               ? VerifyFileSignature(trust.key, target, signature)
                               : SignatureCheck {false, "the signature did not arrive"};
    DeleteFile(signature);
    if (check.ok)
        return fetched;
    DeleteFile(target);
    ReportFault(updater, "Semnatura invalida: " + name, check.reason);
    return {false, check.reason};
}

void AnnounceSourceTrust(Updater& updater)
{
    const SourceTrust& trust = updater.state.Trust;
    if (trust.mode == SourceTrust::Mode::Unsigned)
        AddDebugLine(updater, "Actualizari nesemnate");
    else if (!trust.TrustsAnything())
        ReportFault(updater, "Cheie publica invalida", trust.reason);
}
