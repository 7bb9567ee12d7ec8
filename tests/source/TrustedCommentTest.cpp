#include "update/source/TrustedComment.h"

#include <gtest/gtest.h>

namespace {

struct CommentCase {
    const char* name;
    std::string text;
    std::optional<std::uint64_t> timestamp;
    std::optional<std::string> file;
};

class TrustedComments : public testing::TestWithParam<CommentCase> {};

TEST_P(TrustedComments, GiveTheTimeAndTheFileTheyHold)
{
    TrustedComment comment = ReadTrustedComment(GetParam().text);
    EXPECT_EQ(comment.timestamp, GetParam().timestamp);
    EXPECT_EQ(comment.file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrustedComments,
    testing::Values(CommentCase {"PreHashed", "timestamp:1700000000\tfile:3-Rapoarte.upd\thashed", 1700000000, "3-Rapoarte.upd"},
                    CommentCase {"Legacy", "timestamp:1700000000\tfile:index.dat", 1700000000, "index.dat"},
                    CommentCase {"NameWithBlanks", "file:Update 3.upd\ttimestamp:5", 5, "Update 3.upd"},
                    CommentCase {"FreeText", "signed by the shop", std::nullopt, std::nullopt},
                    CommentCase {"Empty", "", std::nullopt, std::nullopt},
                    CommentCase {"TimestampNotANumber", "timestamp:12x\tfile:a", std::nullopt, "a"},
                    CommentCase {"TimestampTooLarge", "timestamp:99999999999999999999999", std::nullopt, std::nullopt},
                    CommentCase {"BlankIsNoSeparator", "timestamp:1 file:a", std::nullopt, std::nullopt},
                    CommentCase {"FirstFileCounts", "file:a\tfile:b", std::nullopt, "a"}),
    [](const testing::TestParamInfo<CommentCase>& info) { return info.param.name; });

} // namespace
