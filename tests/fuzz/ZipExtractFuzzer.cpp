#include "update/install/ZipExtractionClass.h"

#include "install/RecordingListener.h"
#include "support/TempFolder.h"

#include <cstdlib>

// Opens and extracts arbitrary bytes. Beyond the sanitizers, it checks that each member handed
// to the installation step was written, and that none ever lands outside the program folder, which lies a few folders down so that a name climbing
// out of it is still seen.

namespace {

namespace fs = std::filesystem;

bool OnlyInsideProgram(const fs::path& root, const fs::path& program)
{
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        bool onTheWay = path == root / "package.zip" || program.string().starts_with(path.string() + "/");
        if (!onTheWay && !path.string().starts_with(program.string() + "/") && path != program)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempFolder folder;
    static const fs::path program = folder / "one/two/three/program";
    fs::remove_all(program);
    fs::create_directories(program);
    std::string archive = folder.Write("package.zip", std::string_view(reinterpret_cast<const char*>(data), size)).string();

    RecordingListener listener;
    // A member is handed over only once its file is there.
    ZipExtractionClass reader(listener, [](const std::string& FolderPath, const std::string& name, ZipExtractionClass&) {
        if (!fs::is_regular_file(FolderPath + "/" + name + "_temp"))
            std::abort();
    });
    if (reader.OpenZip(archive)) {
        reader.Extract(program.string(), true, true);
        reader.Extract(program.string(), false, true);
    }
    reader.CloseZip();
    if (!OnlyInsideProgram(folder.Path(), program))
        std::abort();
    return 0;
}
