// The packages mkupdatesource writes, read by the archive tools people check them with.
#include "PublishingFixture.h"

namespace {

// Each member's name, host system and mode, after a test of every member's checksum.
const char* const PythonLister = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    assert archive.testzip() is None
    for entry in archive.infolist():
        print(entry.filename, entry.create_system, oct(entry.external_attr >> 16), entry.date_time)
)";

TEST_F(Publishing, PackagesAreReadByOtherTools)
{
    PackageFile("one/bin/run.sh", "#!/bin/sh\n", 0755);
    PackageFile("one/data/table.txt", std::string(5000, 't'), 0640);
    // 5 March 2024, 14:07:08 UTC; ZIP keeps even seconds.
    for (const char* file : {"one/bin/run.sh", "one/data/table.txt"})
        std::filesystem::last_write_time(work / file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1709647629))));
    ASSERT_EQ(Publish("[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = one\n").exitCode, 0);
    std::string package = (source / "1-Bonuri.upd").string();

    ChildSetup setup{.output = work / "tool.out", .errors = work / "tool.err"};
    ASSERT_EQ(RunProgram({"python3", "-c", PythonLister, package}, setup).exitCode, 0) << work.Read("tool.err");
    EXPECT_EQ(work.Read("tool.out"), "bin/run.sh 3 0o100755 (2024, 3, 5, 14, 7, 8)\ndata/table.txt 3 0o100640 (2024, 3, 5, 14, 7, 8)\n");
    ASSERT_EQ(RunProgram({"unzip", "-t", package}, setup).exitCode, 0) << work.Read("tool.out");
    EXPECT_NE(work.Read("tool.out").find("No errors detected"), std::string::npos);
}

} // namespace
