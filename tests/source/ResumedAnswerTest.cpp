#include "update/source/ResumedAnswer.h"

#include <gtest/gtest.h>

namespace {

struct RangeCase {
    const char* name;
    std::string contentRange;
    std::int64_t held;
    bool taken;
};

class ResumedAnswer : public ::testing::TestWithParam<RangeCase> {};

// 600 bytes of a package of 1,000 are kept.
TEST_P(ResumedAnswer, IsTakenOnlyWhenItIsTheRestOfTheKeptPackage)
{
    PartialDownload kept{.url = "http://x/7.upd", .totalSize = 1000, .etag = "\"a\"", .lastModified = ""};
    ResponseHead head{.status = 206, .announcedSize = -1, .etag = "\"a\"", .lastModified = "",
                      .contentRange = GetParam().contentRange};
    EXPECT_EQ(IsTheRest(head, Resumption{kept, GetParam().held}), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ResumedAnswer,
    ::testing::Values(RangeCase{"TheRest", "bytes 600-999/1000", 600, true},
                      RangeCase{"LeadingZerosAsTheGrammarAllows", "bytes 0600-0999/01000", 600, true},
                      RangeCase{"FromAnotherByte", "bytes 599-999/1000", 600, false},
                      RangeCase{"NotToTheEnd", "bytes 600-998/1000", 600, false},
                      RangeCase{"AnotherSize", "bytes 600-1099/1100", 600, false},
                      RangeCase{"UnknownSize", "bytes 600-999/*", 600, false},
                      // Found by its fuzzer: a sign was read as part of the number.
                      RangeCase{"ASignedFirstByte", "bytes -0-999/1000", 0, false},
                      RangeCase{"ASignedLastByte", "bytes 600--999/1000", 600, false},
                      RangeCase{"AnotherUnit", "items 600-999/1000", 600, false},
                      RangeCase{"SomethingAfter", "bytes 600-999/1000 ", 600, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
