#include "platform/FileVersion.h"

#include "support/PeImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(FileVersionTest, OurOwnProgramsCarryTheProjectVersion)
{
    const std::string programs = OUR_PROGRAMS;
    for (size_t start = 0, end = 0; start < programs.size(); start = end + 1) {
        end = std::min(programs.find('|', start), programs.size());
        const std::string program = programs.substr(start, end - start);
        EXPECT_EQ(GetFileVersionText(program), PROJECT_VERSION_TEXT) << program;
    }
}

TEST(FileVersionTest, TheRecordOfABuildKeepsTheOrderAndSignOfItsWords)
{
    // The last word is 40000, printed as a signed 16-bit number: 40000 - 65536 = -25536.
    EXPECT_EQ(GetFileVersionText(VERSIONED_LIBRARY), "2.3.4.-25536");
}

TEST(FileVersionTest, APeFileGivesTheWordsOfItsVersionResource)
{
    TempFolder folder;
    for (bool wide : {false, true}) {
        PeImage image(wide, {1, 2, 0, 15});
        EXPECT_EQ(GetFileVersionText(folder.Write("grid.ocx", image.Bytes())), "1.2.0.15") << wide;
    }
    // Values around the sign limit: 65535 becomes -1 and 32768 becomes -32768, while 32767 stays
    // as it is.
    PeImage large(false, {65535, 32768, 32767, 0});
    EXPECT_EQ(GetFileVersionText(folder.Write("large.dll", large.Bytes())), "-1.-32768.32767.0");
}

TEST(FileVersionTest, FilesWithoutAVersionGiveAnEmptyText)
{
    TempFolder folder;
    PeImage noSignature(false, {1, 0, 0, 0});
    // Each damaged image differs from a complete one in a single 32-bit word, so its empty result
    // comes from that change alone.
    noSignature.Put32(PeImage::SectionStart + 0x58 + 40, 0);
    PeImage noResources(false, {1, 0, 0, 0});
    noResources.Put32(0x58 + 96 + 16, 0);
    PeImage pointingOutside(true, {1, 0, 0, 0});
    pointingOutside.Put32(PeImage::SectionStart + 0x48, 0x7FFFFFF0);
    PeImage whole(false, {1, 0, 0, 0});

    EXPECT_EQ(GetFileVersionText(folder.Write("a.dll", noSignature.Bytes())), "");
    EXPECT_EQ(GetFileVersionText(folder.Write("b.dll", noResources.Bytes())), "");
    EXPECT_EQ(GetFileVersionText(folder.Write("c.dll", pointingOutside.Bytes())), "");
    // Every cut before the end of the record.
    for (size_t cut = 2; cut < PeImage::SectionStart + 0x58 + 56; cut += 37)
        EXPECT_EQ(GetFileVersionText(folder.Write("cut.dll", whole.Bytes().substr(0, cut))), "") << cut;
    // Starts with the two letters of a PE file, so the first check of the format alone is not
    // enough.
    EXPECT_EQ(GetFileVersionText(folder.Write("readme.txt", "MZ but nothing more, and some more text to fill")), "");
    EXPECT_EQ(GetFileVersionText(folder / "missing.exe"), "");
    EXPECT_EQ(GetFileVersionText(PLAIN_LIBRARY), "");
}

} // namespace
