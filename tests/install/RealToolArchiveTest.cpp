#include "ExtractionRecorder.h"

#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

struct Maker {
    const char* label;
    std::vector<std::string> command; // run in the source folder; "ARCHIVE" stands for the archive
    bool toPipe;                      // the archive is what the tool writes to its output
};

std::ostream& operator<<(std::ostream& out, const Maker& maker)
{
    return out << maker.label;
}

const char* const PythonWriter = R"(
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for root, folders, files in sorted(os.walk(".")):
        for name in sorted(folders):
            archive.write(os.path.join(root, name))
        for name in sorted(files):
            method = zipfile.ZIP_STORED if name.endswith(".bin") else zipfile.ZIP_DEFLATED
            archive.write(os.path.join(root, name), compress_type=method)
    archive.writestr("win\\style.txt", "written with a backslash")
)";

// A package the way it is published: text, incompressible data, folders, an empty file and
// an empty folder.
std::map<std::string, std::string> WriteSource(const TempFolder& folder)
{
    std::string text;
    for (int line = 1; line <= 3000; ++line)
        text += "Linia " + std::to_string(line) + " din fisierul de test\r\n";
    std::string noise(64 * 1024, '\0');
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    std::map<std::string, std::string> files{
        {"readme.txt", text}, {"data/blob.bin", noise}, {"data/deep/notes.txt", "note"}};
    for (const auto& [name, content] : files)
        folder.Write(fs::path("source") / name, content);
    folder.Write("source/data/empty.txt", "");
    fs::create_directories(folder / "source/data/none");
    return files;
}

class RealToolArchive : public ExtractionTest, public testing::WithParamInterface<Maker> {
protected:
    fs::path MakeArchive()
    {
        fs::path archive = folder / "package.zip";
        EXPECT_EQ(RunArchiver(GetParam().command, archive, GetParam().toPipe), 0) << folder.Read("tool.err");
        return archive;
    }

    std::map<std::string, std::string> files = WriteSource(folder);
};

using RealToolWithSizes = RealToolArchive;

TEST_P(RealToolWithSizes, EveryFileIsWrittenUnderItsFoldersAndInstalled)
{
    fs::path archive = MakeArchive();
    if (std::string(GetParam().label) == "python_zipfile")
        files["win/style.txt"] = "written with a backslash";

    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_EQ(installed, files);
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_TRUE(Completed());
    EXPECT_EQ(listener.percents.back(), 100);
    for (const auto& [name, content] : files)
        EXPECT_EQ(folder.Read(fs::path("program") / (name + "_temp")), content) << name;
    EXPECT_FALSE(fs::exists(folder / "program/data/empty.txt_temp"));
}

INSTANTIATE_TEST_SUITE_P(
    Makers, RealToolWithSizes,
    testing::Values(Maker{"zip_deflated", {"zip", "-q", "-r", "ARCHIVE", "readme.txt", "data"}, false},
                    Maker{"zip_stored", {"zip", "-q", "-r", "-0", "ARCHIVE", "readme.txt", "data"}, false},
                    Maker{"python_zipfile", {"python3", "-c", PythonWriter, "ARCHIVE"}, false}),
    testing::PrintToStringParamName());

using StreamingWriter = RealToolArchive;

// Such writers leave the CRC and the compressed size of the local header at zero.
TEST_P(StreamingWriter, DeflatedMembersFailTheirChecksumAndAreNotInstalled)
{
    fs::path archive = MakeArchive();

    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_TRUE(installed.empty());
    std::set<std::pair<int32_t, std::string>> expected;
    for (const auto& [name, content] : files)
        expected.emplace(5, "Data checksum error in " + program + "/" + name + "_temp");
    EXPECT_EQ(std::set(listener.errors.begin(), listener.errors.end()), expected);
    EXPECT_TRUE(Completed());
}

INSTANTIATE_TEST_SUITE_P(
    Makers, StreamingWriter,
    testing::Values(Maker{"bsdtar", {"bsdtar", "--format", "zip", "-cf", "-", "readme.txt", "data"}, true},
                    Maker{"zip_to_pipe", {"zip", "-q", "-r", "-", "readme.txt", "data"}, true}),
    testing::PrintToStringParamName());

} // namespace
