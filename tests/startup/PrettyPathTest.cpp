#include "update/startup/PrettyPath.h"

#include "support/SystemText.h"

#include <gtest/gtest.h>

namespace {

// Paths written with "/", which stands for the system's separator.
struct Case {
    const char* input;
    const char* expected;
};

class PrettyPathCases : public testing::TestWithParam<Case> {};

TEST_P(PrettyPathCases, ShapesForDisplay)
{
    EXPECT_EQ(PrettyPath(SystemText(GetParam().input)), SystemText(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrettyPathCases,
                         testing::Values(Case {"/PROGRAM FILES/ventaro/data", "/Program Files/Ventaro/Data"},
                                         Case {"ventaro.exe", "Ventaro.exe"},
                                         Case {"/opt/data/", "/opt/data/"},   // ends with a separator
                                         Case {"SOME NAME ", "SOME NAME "},   // ends with a blank
                                         Case {"", ""},
                                         Case {"a  bC", "A  Bc"},             // two blanks in a row
                                         Case {"x", "X"},
                                         Case {"ŞIR/ăb", "Şir/ăb"}));        // bytes beyond ASCII kept

} // namespace
