#include "update/startup/OfferedUpdates.h"
#include "update/startup/UpdateList.h"
#include "update/startup/UpdateRecord.h"

#include "startup/RecordingView.h"
#include "support/TempFolder.h"

#include "platform/EventPump.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
    int count;
};

class ReadingAList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReadingAList, GivesTheItemsAndTheCountBeforeTheFirstEmptyOne)
{
    TempFolder folder;
    UpdateList list = ReadUpdateList(folder.Write("index.dat", GetParam().bytes));
    EXPECT_EQ(list.records, GetParam().records);
    EXPECT_EQ(list.count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ReadingAList,
    ::testing::Values(
        ListCase{"DefaultList", "0|0|0|0|0|0\r\n", {"0|0|0|0|0|0"}, 1},
        ListCase{"LineFeedsOnly", "1|a\n2|b\n", {"1|a", "2|b"}, 2},
        ListCase{"LoneCarriageReturns", "1|a\r2|b", {"1|a", "2|b"}, 2},
        ListCase{"LastLineWithoutLineEnd", "1|a\r\n2|b", {"1|a", "2|b"}, 2},
        ListCase{"CommaEndsARecord", "1|a,b|c.upd\r\n2|d\r\n", {"1|a", "b|c.upd", "2|d"}, 3},
        ListCase{"CommaBeforeTheLineEnd", "1|a,\r\n2|b\r\n", {"1|a", "2|b"}, 2},
        ListCase{"BlanksBeforeARecordSkipped", "  1|a\r\n\t2|b\r\n", {"1|a", "\t2|b"}, 2},
        ListCase{"EmptyLineEndsTheCount", "1|a\r\n\r\n3|c\r\n", {"1|a", "", "3|c"}, 1},
        ListCase{"BlankLineEndsTheCount", "1|a\r\n   \r\n3|c\r\n", {"1|a", "", "3|c"}, 1},
        ListCase{"EmptyFile", "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingAList, MissingFileIsAnEmptyList)
{
    TempFolder folder;
    UpdateList list = ReadUpdateList(folder / "index.dat");
    EXPECT_TRUE(list.records.empty());
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.At(1), "");
}

TEST(ReadingAList, HandlesWindowEventsAfterEachRecord)
{
    TempFolder folder;
    int pumped = 0;
    SetEventPump([&pumped] { ++pumped; });
    ReadUpdateList(folder.Write("index.dat", "1|a\r\n2|b\r\n3|c\r\n"));
    SetEventPump({});
    EXPECT_EQ(pumped, 3);
}

TEST(ReadingAList, BadInputGivesADefinedList)
{
    TempFolder folder;
    std::string many;
    for (int i = 1; i <= 150000; ++i)
        many += std::to_string(i) + "|d|p.upd\r\n";
    UpdateList longList = ReadUpdateList(folder.Write("many.dat", many));
    EXPECT_EQ(longList.count, MaxListRecords);
    EXPECT_EQ(longList.records.size(), static_cast<size_t>(MaxListRecords));
    EXPECT_EQ(longList.At(MaxListRecords), "99998|d|p.upd");

    UpdateList digits = ReadUpdateList(folder.Write("digits.dat", std::string(5 * 1024 * 1024, '7')));
    ASSERT_EQ(digits.count, 1);
    EXPECT_EQ(RecordNumber(ParseUpdateRecord(digits.At(1))), INT64_MAX);

    std::string junk;
    for (int i = 0; i < 70000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    UpdateList binary = ReadUpdateList(folder.Write("junk.dat", junk));
    EXPECT_LE(binary.count, static_cast<int>(binary.records.size()));
    for (const std::string& record : binary.records)
        EXPECT_EQ(record.find_first_of(",\r\n"), std::string::npos);
}

TEST(UpdateRecordTest, FieldsNumbersAndRevisions)
{
    UpdateRecord record = ParseUpdateRecord("12|15.12.2008|12-Fixes.upd|Fix^es|http://x/^y|3|extra");
    EXPECT_EQ(record.number, "12");
    EXPECT_EQ(record.releaseDate, "15.12.2008");
    EXPECT_EQ(record.package, "12-Fixes.upd");
    EXPECT_EQ(record.details, "Fix^es");
    EXPECT_EQ(record.link, "http://x/^y");
    EXPECT_EQ(record.revision, "3");
    EXPECT_EQ(RecordRevision(record), 3);

    UpdateRecord shortRecord = ParseUpdateRecord("7|d");
    EXPECT_EQ(shortRecord.package, "");
    EXPECT_EQ(RecordRevision(shortRecord), 1);
    EXPECT_EQ(RecordRevision(ParseUpdateRecord("7|d|p|x|y| ")), 1);

    for (auto [text, number] : std::vector<std::pair<std::string, std::int64_t>>{
             {"12", 12}, {" 12abc", 12}, {"abc", 0}, {"", 0}, {"-3", -3}, {"007", 7}, {"15-Update.upd", 15}})
        EXPECT_EQ(LeadingNumber(text), number) << text;
}

struct OfferCase {
    const char* name;
    std::string local;
    std::string server;
    std::vector<std::string> shown;
};

class OfferingUpdates : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferingUpdates, OffersWhatIsAboveTheLastLocalNumber)
{
    TempFolder folder;
    UpdaterState state;
    state.LocalList = ReadUpdateList(folder.Write("localupdate.dat", GetParam().local));
    state.ServerList = ReadUpdateList(folder.Write("index.dat", GetParam().server));
    RecordingView view;
    ChooseOfferedUpdates(state, view);
    EXPECT_EQ(view.ListLines(Element::lstUpdate), GetParam().shown);
    EXPECT_EQ(state.OfferedList.count, static_cast<int>(GetParam().shown.size()));
    EXPECT_EQ(state.AnyOffered, !GetParam().shown.empty());
    for (int i = 1; i <= state.OfferedList.count; ++i)
        EXPECT_EQ(ParseUpdateRecord(state.OfferedList.At(i)).package.substr(0, GetParam().shown[i - 1].size()),
                  GetParam().shown[i - 1]);
}

const std::string FiveUpdates = "1|d|1-a.upd\r\n2|d|2-b.upd\r\n3|d|3-c.upd\r\n4|d|4-d.upd\r\n5|d|5-e.upd\r\n";

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferingUpdates,
    ::testing::Values(
        OfferCase{"NothingInstalledOffersAll", "0|0|0|0|0|0\r\n", FiveUpdates, {"1-a", "2-b", "3-c", "4-d", "5-e"}},
        OfferCase{"EmptyLocalListCountsAsNothingInstalled", "", FiveUpdates, {"1-a", "2-b", "3-c", "4-d", "5-e"}},
        OfferCase{"WithdrawnNumberNeverOffered", "0|0|0|0|0|0\r\n", "1|d|1-a.upd\r\n2|d|Sters\r\n3|d|3-c.upd\r\n",
                  {"1-a", "3-c"}},
        OfferCase{"WithdrawalMarkerComparedWithCase", "0|0|0|0|0|0\r\n", "1|d|sters\r\n", {"sters"}},
        OfferCase{"OnlyAboveTheLastLocalNumber", "6|d|6.upd\r\n7|d|7.upd\r\n",
                  "1|d|1.upd\r\n7|d|7.upd\r\n8|d|Sters\r\n9|d|9.upd\r\n", {"9"}},
        OfferCase{"ShorterServerListOffersNothing", FiveUpdates, "1|d|1-a.upd\r\n2|d|2-b.upd\r\n", {}},
        OfferCase{"UnsortedAndGappedInListOrder", "5|d|5.upd\r\n", "3|d|3.upd\r\n10|d|10.upd\r\n5|d|5.upd\r\n8|d|8.upd\r\n",
                  {"10", "8"}},
        OfferCase{"EmptyLineHidesWhatFollows", "0|0|0|0|0|0\r\n", "1|d|1.upd\r\n\r\n2|d|2.upd\r\n", {"1"}},
        OfferCase{"ExtensionRemovedInAnyCase", "0|0|0|0|0|0\r\n", "1|d|1-Big.UPD\r\n", {"1-Big"}},
        OfferCase{"ErrorPageOffersNothing", "0|0|0|0|0|0\r\n", "<html><body>Not found</body></html>\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OfferedStatus, OneAndSeveral)
{
    EXPECT_EQ(OfferedStatusText(1), "1 update disponibil .");
    EXPECT_EQ(OfferedStatusText(2), "2 update-uri disponibile .");
    EXPECT_EQ(OfferedStatusText(12), "12 update-uri disponibile .");
}

} // namespace
