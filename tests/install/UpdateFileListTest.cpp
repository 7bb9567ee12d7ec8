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

} // namespace
