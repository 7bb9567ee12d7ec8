/*
 * Checks that a dotted version turns into a key of zero-padded parts, and that such keys compare
 * by numeric value. The order cases build both sides with VersionKey, so they exercise the two
 * functions together.
 */
#include "update/startup/VersionKey.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionKey, PadsEachPartToFourDigits)
{
    EXPECT_EQ(VersionKey("1.2.0.15"), "0001000200000015");
    EXPECT_EQ(VersionKey("0.0.0.0"), "0000000000000000");
    // A part longer than four digits is kept whole, so this key has 17 digits instead of 16.
    EXPECT_EQ(VersionKey("1.23456.0.1"), "0001234560000" "0001");
    EXPECT_EQ(VersionKey("1.2.3.4.5"), "0001000200030004"); // only the first four parts
    EXPECT_EQ(VersionKey("1.2"), "0001000200000000");       // missing parts count as empty
    EXPECT_EQ(VersionKey(""), "0000000000000000");
}

struct NewerCase {
    const char* server;
    const char* local;
    bool newer;
};

class VersionOrder : public testing::TestWithParam<NewerCase> {};

TEST_P(VersionOrder, ComparesKeysAsNumbers)
{
    EXPECT_EQ(IsNewerVersionKey(VersionKey(GetParam().server), VersionKey(GetParam().local)), GetParam().newer);
}

// As plain text "1.9" would sort after "1.10"; padded, 0009 is below 0010.
INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         testing::Values(NewerCase {"1.0.0.10", "1.0.0.9", true},
                                         NewerCase {"1.9.0.0", "1.10.0.0", false},
                                         NewerCase {"2.0.0.1", "2.0.0.1", false},
                                         NewerCase {"1.0.0.0", "0.0.0.0", true}));

} // namespace
