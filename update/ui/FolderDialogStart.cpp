#include "update/ui/FolderDialogStart.h"

#include "platform/FileOps.h"

std::string FolderDialogStart(const std::string& localFolder, const std::string& homeFolder)
{
    return !localFolder.empty() && FolderExists(localFolder) ? localFolder : homeFolder;
}
