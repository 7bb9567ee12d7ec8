#include "update/install/UpdateFileList.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateFileList, NamesAreJoinedWithoutCommas)
{
    std::string list;
    AppendToUpdateFileList(list, "Ventaro.exe");
    EXPECT_EQ(list, "Ventaro.exe");
    AppendToUpdateFileList(list, "Rapoarte/vanzari,zi.rpt");
    AppendToUpdateFileList(list, "");
    EXPECT_EQ(list, "Ventaro.exe ? Rapoarte/vanzari zi.rpt ? N/A");
}

// A member name is any bytes but NUL; none of them may end or split the history record.
TEST(UpdateFileList, SeparatorsAndLineEndsInNamesBecomeBlanks)
{
    std::string list = "a.txt";
    AppendToUpdateFileList(list, "x|y\r\nz\rw\nv|");
    EXPECT_EQ(list, "a.txt ? x y  z w v ");
}

} // namespace
