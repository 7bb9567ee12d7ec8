#include "update/startup/SourceFiles.h"

#include "update/source/Download.h"
#include "update/source/ListTimestamp.h"
#include "update/source/SignatureCheck.h"
#include "update/source/TrustedComment.h"
#include "update/startup/DebugView.h"
#include "update/startup/PackageName.h"

#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

namespace {

// The copy or the download of one file, as it stands.
FetchOutcome Bring(Updater& updater, const FileSource& source, const std::string& name,
                   const std::filesystem::path& target, SourceFileKind kind, bool showsProgress)
{
    if (source.isFolder) {
        if (CopyFileOver(PathOfText(source.location) / PathOfText(name), target))
            return {true, "", ""};
        DeleteFile(target);
        return {false, "cannot copy " + name + " from " + source.location, ""};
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
    return {result.arrived, result.reason, ""};
}

// A list signed before the last one taken is refused; a newer one's time is kept.
SignatureCheck ListSignedAfterTheLast(Updater& updater, std::optional<std::uint64_t> signedAt)
{
    if (!signedAt)
        return {true, "", ""};
    std::filesystem::path kept = ListTimestampFile(updater.programFolder);
    std::optional<std::uint64_t> last = ReadListTimestamp(kept);
    if (last && *signedAt < *last)
        return {false,
                "the list was signed at " + std::to_string(*signedAt) + ", before the list taken last (signed at "
                    + std::to_string(*last) + ")",
                ""};
    if ((!last || *signedAt > *last) && !WriteListTimestamp(kept, *signedAt))
        return {false, "the time it was signed at cannot be kept in " + TextOfPath(kept), ""};
    return {true, "", ""};
}

// What the signature vouches for beyond the bytes: the name of the file, and for a list
// the time it was signed at.
SignatureCheck TrustedCommentAllows(Updater& updater, const std::string& name, SourceFileKind kind,
                                    const SignatureCheck& check)
{
    TrustedComment comment = ReadTrustedComment(check.trustedComment);
    if (comment.file && *comment.file != name)
        return {false, "the signature is of the file " + *comment.file, ""};
    return kind == SourceFileKind::List ? ListSignedAfterTheLast(updater, comment.timestamp) : check;
}

// The outcome of the check of the target against the signature file beside it, which is
// then deleted; a file refused is deleted too.
FetchOutcome Judged(Updater& updater, const std::string& name, const std::filesystem::path& target,
                    const std::filesystem::path& signature, SourceFileKind kind, SignatureCheck check)
{
    std::string text = ReadWholeFile(signature).value_or("");
    DeleteFile(signature);
    if (check.ok)
        check = TrustedCommentAllows(updater, name, kind, check);
    if (check.ok)
        return {true, "", text};
    DeleteFile(target);
    ReportFault(updater, "Semnatura invalida: " + name, check.reason);
    return {false, check.reason, ""};
}

std::filesystem::path SignatureBeside(const std::filesystem::path& file)
{
    std::filesystem::path signature = file;
    signature += ".minisig";
    return signature;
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
        return {false, "no key to check it with", ""};
    }
    FetchOutcome fetched = Bring(updater, source, name, target, kind, true);
    if (!fetched || trust.mode == SourceTrust::Mode::Unsigned)
        return fetched;
    std::filesystem::path signature = SignatureBeside(target);
    SignatureCheck check = Bring(updater, source, name + ".minisig", signature, SourceFileKind::Whole, false)
                               ? VerifyFileSignature(trust.key, target, signature)
                               : SignatureCheck {false, "the signature did not arrive", ""};
    return Judged(updater, name, target, signature, kind, check);
}

FetchOutcome TakeKeptList(Updater& updater, const std::string& list, const std::string& signature,
                          const std::filesystem::path& target)
{
    const SourceTrust& trust = updater.state.Trust;
    if (!trust.TrustsAnything() || !ReplaceFileAtomically(target, list)) {
        DeleteFile(target);
        return {false, "the list cannot be taken", ""};
    }
    if (trust.mode == SourceTrust::Mode::Unsigned)
        return {true, "", ""};
    std::filesystem::path signatureFile = SignatureBeside(target);
    SignatureCheck check = {false, "the journal keeps no signature of it", ""};
    if (!signature.empty() && !ReplaceFileAtomically(signatureFile, signature))
        check = {false, "its signature cannot be written", ""};
    else if (!signature.empty())
        check = VerifyFileSignature(trust.key, target, signatureFile);
    return Judged(updater, "index.dat", target, signatureFile, SourceFileKind::List, check);
}

void AnnounceSourceTrust(Updater& updater)
{
    const SourceTrust& trust = updater.state.Trust;
    if (trust.mode == SourceTrust::Mode::Unsigned)
        AddDebugLine(updater, "Actualizari nesemnate");
    else if (!trust.TrustsAnything())
        ReportFault(updater, "Cheie publica invalida", trust.reason);
}
