#include "update/ui/UpdateInformation.h"

#include "update/install/HistoryFile.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/UpdateRecord.h"

#include "platform/FileOps.h"
#include "platform/FileVersion.h"
#include "platform/TextLines.h"

namespace {

// The last history position of the number, 0 when there is none.
int HistoryPositionOf(const UpdateList& history, std::string_view number)
{
    for (int position = history.count; position >= 1; --position) {
        if (TrimBlanks(ParseHistoryRecord(history.At(position)).Number) == TrimBlanks(number))
            return position;
    }
    return 0;
}

std::vector<std::string> FileNodes(const std::string& files)
{
    std::vector<std::string> nodes;
    if (files.empty())
        return nodes;
    size_t start = 0;
    while (true) {
        size_t end = files.find('?', start);
        std::string_view piece = TrimBlanks(std::string_view(files).substr(start, end - start));
        if (!piece.empty())
            nodes.push_back(std::string(piece));
        if (end == std::string::npos)
            return nodes;
        start = end + 1;
    }
}

InformationDetails DetailsOf(const UpdateInformation& information, int localPosition, int historyPosition,
                             bool fileClicked)
{
    UpdateRecord local = ParseUpdateRecord(information.local.At(localPosition));
    HistoryRecord history = historyPosition > 0 ? ParseHistoryRecord(information.history.At(historyPosition))
                                                : HistoryRecord {};
    std::string releaseDate = fileClicked ? std::string(TrimBlanks(local.releaseDate)) : local.releaseDate;
    return {
        .number = "Update Nr.: " + local.number,
        .releaseDate = "Data lansare: " + releaseDate,
        .appliedAt = "Data efectuare update: " + std::string(TrimBlanks(history.AppliedAt)),
        .size = "Dimensiune update: " + history.PackageSize,
        .link = WithCommas(local.link),
        .description = WithCommas(local.details),
    };
}

} // namespace

UpdateInformation LoadUpdateInformation(Updater& updater)
{
    std::filesystem::path historyFile = updater.InProgramFolder("localupdate.log");
    std::filesystem::path localFile = updater.InProgramFolder("localupdate.dat");
    RegenerareLocalUpdate(historyFile);
    UpdateInformation information;
    information.versionText = "Ver. " + GetFileVersionText(updater.InProgramFolder("update.exe"));
    if (!FileExists(historyFile) || !FileExists(localFile)) {
        updater.view.ShowMessage(
            {"Update", MessageIcon::Information, MessageButtons::Ok, "Nu aveti update-uri aplicate !"});
        updater.processes.StopNow();
    }
    information.local = ReadUpdateList(localFile);
    information.history = ReadUpdateList(historyFile);
    for (int position = 1; position <= information.local.count; ++position) {
        UpdateRecord record = ParseUpdateRecord(information.local.At(position));
        if (record.package == WithdrawnPackage)
            continue;
        int historyPosition = HistoryPositionOf(information.history, record.number);
        if (historyPosition == 0)
            continue;
        HistoryRecord history = ParseHistoryRecord(information.history.At(historyPosition));
        information.nodes.push_back({record.number + " - " + " " + history.AppliedAt, FileNodes(history.Files),
                                     position, historyPosition, DetailsOf(information, position, historyPosition, false),
                                     DetailsOf(information, position, historyPosition, true)});
    }
    information.firstDetails =
        information.nodes.empty() ? DetailsOf(information, 1, 0, false) : information.nodes.front().details;
    return information;
}
