#include "update/ui/FolderDialogStart.h"

#include "platform/FileOps.h"
#include "platform/PathText.h"

std::string FolderDialogStart(const std::string& localFolder, const std::string& homeFolder)
{
    return !localFolder.empty() && FolderExists(PathOfText(localFolder)) ? localFolder : homeFolder;
}
