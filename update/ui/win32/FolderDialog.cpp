#include "update/ui/win32/FolderDialog.h"

#include "platform/win32/WideText.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

template <typename Interface>
struct Held {
    Interface* pointer = nullptr;
    ~Held()
    {
        if (pointer)
            pointer->Release();
    }
};

} // namespace

std::string ChooseFolder(const std::string& prompt, const std::string& startFolder)
{
    Held<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog.pointer))))
        return "";
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.pointer->GetOptions(&options);
    dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog.pointer->SetTitle(WideOfText(prompt).c_str());
    Held<IShellItem> start;
    if (!startFolder.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(WideOfText(startFolder).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&start.pointer))))
        dialog.pointer->SetFolder(start.pointer);
    Held<IShellItem> chosen;
    if (FAILED(dialog.pointer->Show(nullptr)) || FAILED(dialog.pointer->GetResult(&chosen.pointer)))
        return "";
    PWSTR path = nullptr;
    if (FAILED(chosen.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return "";
    std::string folder = TextOfWide(path);
    CoTaskMemFree(path);
    return folder;
}

std::string HomeFolder()
{
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path)))
        return "";
    std::string home = TextOfWide(path);
    CoTaskMemFree(path);
    return home;
}

void ShellOpen(const std::string& document, void* owner)
{
    ShellExecuteW(static_cast<HWND>(owner), L"open", WideOfText(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
