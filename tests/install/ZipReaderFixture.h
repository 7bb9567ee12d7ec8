#pragma once

#include "install/ExtractionRecorder.h"
#include "install/ZipFixture.h"

#include "support/SystemText.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using Errors = std::vector<std::pair<int32_t, std::string>>;
using Installed = std::map<std::string, std::string>;

// The ZIP reader on hand-built archives written to package.zip.
class ZipReader : public ExtractionTest {
protected:
    std::filesystem::path Write(const FixtureArchive& archive)
    {
        return folder.Write("package.zip", BuildArchive(archive).bytes);
    }

    // The temporary file of a member, as the reader names it.
    std::string Temp(const std::string& name) const { return program + TextPathSeparator + SystemText(name) + "_temp"; }

    // A member of that name, then a good one: the good member alone arrives, and nothing
    // appears outside the program folder (beside the package and the folder "elsewhere",
    // which stays empty).
    void ExpectOnlyTheGoodMember(const std::string& name)
    {
        std::filesystem::path archive =
            Write({.members = {{.name = name, .content = "evil"}, {.name = "good.txt", .content = "good"}}});
        EXPECT_TRUE(OpenAndExtract(archive));
        EXPECT_EQ(listener.listed, std::vector<std::string>{"good.txt"});
        EXPECT_EQ(installed, (Installed{{"good.txt", "good"}}));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            std::string path = entry.path().string();
            EXPECT_TRUE(path.starts_with(program) || entry.path().filename() == "package.zip" ||
                        entry.path().filename() == "elsewhere")
                << path;
        }
    }
};
