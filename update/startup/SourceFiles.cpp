#include "update/startup/SourceFiles.h"

#include "update/startup/Download.h"
#include "update/startup/PackageName.h"

#include "platform/FileOps.h"
#include "platform/TextLines.h"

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
                             const std::filesystem::path& target)
{
    if (source.isFolder) {
        if (CopyFileOver(std::filesystem::path(source.location) / name, target))
            return {true, ""};
        DeleteFile(target);
        return {false, "cannot copy " + name + " from " + source.location};
    }
    UpdaterView& view = updater.view;
    auto showProgress = [&view](int percent) {
        view.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare " + std::to_string(percent) + "% ]");
        view.SetProgressPosition(percent);
    };
    DownloadResult result = DownloadFile(source.location + "/" + PercentEncoded(name), target,
                                         updater.state.Download, showProgress);
    return {result.arrived, result.reason};
}
