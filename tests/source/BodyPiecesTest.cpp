#include "update/source/BodyPieces.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct Case {
    const char* name;
    std::vector<std::size_t> deliveries; // sizes in which the bytes arrive
    std::vector<std::size_t> pieces;     // sizes of the pieces handed on
};

class Deliveries : public testing::TestWithParam<Case> {};

TEST_P(Deliveries, PiecesFallOnBoundariesOfTheBody)
{
    std::string body(std::accumulate(GetParam().deliveries.begin(), GetParam().deliveries.end(), std::size_t {0}), '\0');
    for (std::size_t at = 0; at < body.size(); ++at)
        body[at] = static_cast<char>(at * 7 % 251);
    std::vector<std::size_t> sizes;
    std::string joined;
    BodyPieces pieces([&](std::string_view piece) {
        sizes.push_back(piece.size());
        joined += piece;
        return true;
    });
    std::size_t at = 0;
    for (std::size_t size : GetParam().deliveries) {
        ASSERT_TRUE(pieces.Add(std::string_view(body).substr(at, size)));
        at += size;
    }
    ASSERT_TRUE(pieces.Finish());
    EXPECT_EQ(sizes, GetParam().pieces);
    EXPECT_EQ(joined, body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Deliveries,
    testing::Values(Case {"OneDeliveryOf1000", {1000}, {512, 488}},
                    Case {"ByteByByte", std::vector<std::size_t>(1030, 1), {512, 512, 6}},
                    Case {"UnevenDeliveries", {300, 300, 700, 1, 211}, {512, 512, 488}},
                    Case {"ExactPieces", {512, 1024}, {512, 512, 512}},
                    Case {"LessThanOnePiece", {100, 11}, {111}}, Case {"EmptyBody", {}, {}},
                    Case {"EmptyDeliveriesBetween", {0, 600, 0, 424, 0}, {512, 512}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BodyPieces, RefusedPieceStopsEverything)
{
    int taken = 0;
    BodyPieces pieces([&](std::string_view) { return ++taken < 2; });
    EXPECT_FALSE(pieces.Add(std::string(2000, 'x')));
    EXPECT_EQ(taken, 2);
}

} // namespace
