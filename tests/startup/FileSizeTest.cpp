#include "update/startup/FileSize.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int32_t size;
    const char* text;
};

class SizeTexts : public testing::TestWithParam<Case> {};

TEST_P(SizeTexts, RoundToTwoDecimals)
{
    EXPECT_EQ(SizeText(GetParam().size), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeTexts,
                         testing::Values(Case {13, "13 Bytes"}, Case {0, "0 Bytes"}, Case {-1, "-1 Bytes"},
                                         Case {1023, "1023 Bytes"}, Case {1024, "1 KB"}, Case {1536, "1.5 KB"},
                                         Case {1048575, "1024 KB"}, Case {1048576, "1 MB"},
                                         Case {1572864, "1.5 MB"},
                                         Case {1029, "1 KB"},       // 1.00488... rounds down
                                         Case {1034, "1.01 KB"},    // 1.00976... rounds up
                                         Case {1152, "1.12 KB"},    // exactly 1.125: halfway goes to even
                                         Case {1176, "1.15 KB"},    // 1.1484375
                                         Case {1664, "1.62 KB"},    // exactly 1.625
                                         Case {2147483647, "2048 MB"}));

TEST(FileSize, OfRealFiles)
{
    TempFolder folder;
    EXPECT_EQ(FileSize(folder.Write("localupdate.dat", "0|0|0|0|0|0\r\n")), "13 Bytes");
    EXPECT_EQ(FileSize(folder.Write("big.upd", std::string(1572864, 'x'))), "1.5 MB");
    EXPECT_EQ(FileSize(folder / "missing"), "-1 Bytes");
    EXPECT_EQ(FileSize(""), "");
}

} // namespace
