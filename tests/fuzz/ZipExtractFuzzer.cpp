#include "update/install/ZipExtractionClass.h"

#include "support/TempFolder.h"

#include <cstdlib>

// Opens and extracts arbitrary bytes. Beyond the sanitizers, it checks that no member ever
// lands outside the program folder, which lies a few folders down so that a name climbing
// out of it is still seen.

namespace {

namespace fs = std::filesystem;

class SilentListener : public ZipListener {
public:
    void Progress(int32_t, bool&) override {}
    void status(const std::string&) override {}
    void ZipError(int32_t, const std::string&) override {}
};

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

    SilentListener listener;
    int installed = 0;
    ZipExtractionClass reader(listener, [&](const std::string&, const std::string&, ZipExtractionClass&) { ++installed; });
    if (reader.OpenZip(archive)) {
        reader.Extract(program.string(), true, true);
        reader.Extract(program.string(), false, true);
    }
    reader.CloseZip();
    if (!OnlyInsideProgram(folder.Path(), program))
        std::abort();
    return 0;
}
