#include "install/HistoryFileFixture.h"

#include "update/install/HistoryFile.h"
#include "update/install/UpdateFileList.h"
#include "update/startup/FileSize.h"

#include "platform/EventPump.h"
#include "platform/WholeFile.h"

#include "support/FakeClock.h"
#include "support/LocalTime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

namespace fs = std::filesystem;

// Counts the window events handled while it lives.
class PumpCounter {
public:
    PumpCounter() { SetEventPump([this] { ++count; }); }
    ~PumpCounter() { SetEventPump(nullptr); }
    PumpCounter(const PumpCounter&) = delete;
    PumpCounter& operator=(const PumpCounter&) = delete;

    int count = 0;
};

const std::tm WorkedExampleTime = LocalTime(2008, 12, 15, 10, 27, 31);

TEST(HistoryRecord, TheWorkedExampleComesOutByteForByte)
{
    TempFolder folder;
    fs::path package = folder.Write("12-Fixes.upd", std::string(1595000, 'p'));
    std::string files;
    AppendToUpdateFileList(files, "Ventaro.exe");
    AppendToUpdateFileList(files, "update.exe");
    EXPECT_EQ(BuildHistoryRecord("12", files, WorkedExampleTime, FileSize(package)),
              "12|Ventaro.exe ? update.exe|15.12.2008  10:27:31|1.52 MB");
}

struct RecordCase {
    const char* label;
    std::string fileList;
    std::tm appliedAt;
    std::string sizeText;
    std::string record;
};

std::ostream& operator<<(std::ostream& out, const RecordCase& test)
{
    return out << test.label;
}

class HistoryRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(HistoryRecords, AreBuiltFromTheirFields)
{
    EXPECT_EQ(BuildHistoryRecord("7", GetParam().fileList, GetParam().appliedAt, GetParam().sizeText), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRecords,
    testing::Values(
        RecordCase{"MbInFileNamesInAnyCase", "Raport mb.txt ? Lista Mb.dat ? x mB ? y  MB", WorkedExampleTime, "1.5 MB",
                   "7|RaportMB.txt ? ListaMB.dat ? xMB ? yMB|15.12.2008  10:27:31|1.5 MB"},
        RecordCase{"DecimalCommaOfTheSize", "a.txt", WorkedExampleTime, "1,5 KB", "7|a.txt|15.12.2008  10:27:31|1.5 KB"},
        RecordCase{"DateAndTimeZeroPadded", "a.txt", LocalTime(2009, 2, 1, 3, 4, 5), "13 Bytes", "7|a.txt|01.02.2009  03:04:05|13 Bytes"},
        RecordCase{"NoFileExtracted", "", LocalTime(2010, 1, 31, 23, 59, 59), "1 KB", "7||31.01.2010  23:59:59|1 KB"}),
    testing::PrintToStringParamName());

TEST(HistoryRecord, PackageSizesComeFromTheRealFileSize)
{
    TempFolder folder;
    const std::pair<size_t, const char*> sizes[] = {{1023, "1023 Bytes"}, {1024, "1 KB"}, {1048576, "1 MB"}};
    for (auto [length, text] : sizes) {
        fs::path package = folder.Write("package.upd", std::string(length, 'x'));
        EXPECT_EQ(BuildHistoryRecord("3", "a.txt", WorkedExampleTime, FileSize(package)),
                  std::string("3|a.txt|15.12.2008  10:27:31|") + text);
    }
}

TEST_F(HistoryFile, ARunIsAppendedInOneWriteEndingInCrLf)
{
    EXPECT_TRUE(AppendHistory(history, first + "\r\n" + second));
    EXPECT_EQ(Content(), first + "\r\n" + second + "\r\n");
    EXPECT_TRUE(AppendHistory(history, "9|g.txt|16.12.2008  08:00:00|1 KB"));
    EXPECT_EQ(Content(), first + "\r\n" + second + "\r\n9|g.txt|16.12.2008  08:00:00|1 KB\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(HistoryFile, ALastLineLeftOpenIsEndedBeforeTheRun)
{
    folder.Write("localupdate.log", first);
    EXPECT_TRUE(AppendHistory(history, second));
    EXPECT_EQ(Content(), first + "\r\n" + second + "\r\n");
}

// The error record the repair writes at position i.
std::string ErrorRecord(int i)
{
    return std::to_string(i) + "|Eroare|01.01.1900  10:27:31|00.00 KB";
}

struct RepairCase {
    const char* label;
    std::string before;
    std::string after;
};

std::ostream& operator<<(std::ostream& out, const RepairCase& test)
{
    return out << test.label;
}

class HistoryRepair : public HistoryFile, public testing::WithParamInterface<RepairCase> {
protected:
    FakeClock clock;
};

TEST_P(HistoryRepair, GivesOneRecordPerLine)
{
    folder.Write("localupdate.log", GetParam().before);
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_EQ(Content(), GetParam().after);
}

const std::string Record = "7|Ventaro.exe|15.12.2008  10:27:31|1.52 MB";

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRepair,
    testing::Values(
        RepairCase{"WellFormedFileUnchanged", Record + "\r\n8|a ? b|15.12.2008  10:27:31|512 Bytes\r\n9|c|15.12.2008  10:27:31|1.5 KB\r\n",
                   Record + "\r\n8|a ? b|15.12.2008  10:27:31|512 Bytes\r\n9|c|15.12.2008  10:27:31|1.5 KB\r\n"},
        RepairCase{"MissingLastLineEndAdded", Record + "\r\n" + Record, Record + "\r\n" + Record + "\r\n"},
        RepairCase{"EmptyLinesAnywhereDropped", "\r\n" + Record + "\r\n\r\n\r\n" + Record + "\r\n\r\n", Record + "\r\n" + Record + "\r\n"},
        RepairCase{"OnlyAnEmptyLineLeavesAnEmptyFile", "\r\n", ""},
        RepairCase{"BareLineFeedsBecomeCrLf", Record + "\n" + Record + "\n", Record + "\r\n" + Record + "\r\n"},
        RepairCase{"TextAfterTheUnitCut", Record + "xyz\r\n", Record + "\r\nxyz\r\n"},
        RepairCase{"TwoCutsEachAtItsOwnUnit", Record + "ab\r\n8|a|15.12.2008  10:27:31|512 Bytes?\r\n9|b|15.12.2008  10:27:31|3 kbZ\r\n",
                   Record + "\r\nab\r\n8|a|15.12.2008  10:27:31|512 Bytes\r\n?\r\n9|b|15.12.2008  10:27:31|3 kb\r\nZ\r\n"},
        RepairCase{"ErrorRecordsAtTheirPositions", "7|two|separators\r\n" + Record + "\r\n\r\n" + Record + "\r\n" + Record + "\r\n\r\nno separator\r\n",
                   ErrorRecord(0) + "\r\n" + Record + "\r\n" + Record + "\r\n" + Record + "\r\n" + ErrorRecord(4) + "\r\n"},
        RepairCase{"TooManySeparators", "7|a|b|c|1 KB\r\n", ErrorRecord(0) + "\r\n"},
        RepairCase{"UnitsInFileNamesDoNotCut",
                   "3|total 5 KB zi.txt ? 2 Bytes.txt|15.12.2008  10:27:31|1.5 KB\r\n4|5 KBx|15.12.2008  10:27:31|12 Bytes\r\n",
                   "3|total 5 KB zi.txt ? 2 Bytes.txt|15.12.2008  10:27:31|1.5 KB\r\n4|5 KBx|15.12.2008  10:27:31|12 Bytes\r\n"},
        RepairCase{"NoUnitInTheSizeKept", "5|a.txt|15.12.2008  10:27:31|1.5\r\n", "5|a.txt|15.12.2008  10:27:31|1.5\r\n"}),
    testing::PrintToStringParamName());

TEST_F(HistoryFile, TheRestOfACutBecomesAnErrorRecordAtTheNextRepair)
{
    FakeClock clock;
    folder.Write("localupdate.log", Record + "\r\n" + Record + "xyz\r\n");
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_EQ(Content(), Record + "\r\n" + Record + "\r\nxyz\r\n");
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_EQ(Content(), Record + "\r\n" + Record + "\r\n" + ErrorRecord(2) + "\r\n");
}

TEST_F(HistoryFile, EachCutWaitsAWhileHandlingEvents)
{
    FakeClock clock;
    PumpCounter pumped;
    folder.Write("localupdate.log", Record + "\r\n");
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_EQ(pumped.count, 0);
    folder.Write("localupdate.log", Record + "a\r\n" + Record + "b\r\n");
    std::uint64_t start = clock.Milliseconds();
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_GT(pumped.count, 1);
    EXPECT_GE(clock.Milliseconds() - start, 200u);
}

TEST_F(HistoryFile, AMissingOrEmptyFileIsLeftAlone)
{
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_FALSE(fs::exists(history));
    folder.Write("localupdate.log", "");
    EXPECT_TRUE(RegenerareLocalUpdate(history));
    EXPECT_EQ(Content(), "");
}

// Any file: once the repair cut nothing, repairing again changes nothing; a cut's rest is
// settled by the next repair, so two repairs always reach a file the repair leaves alone.
TEST_F(HistoryFile, RepairsSettle)
{
    FakeClock clock;
    PumpCounter cuts;
    const std::string pieces[] = {Record, Record + "xyz", "", " ", "a|b", "|||", "1|total 5 KB|c|1 KBq", "5|a|b|c",
                                  "2|a|b|1.5 kb", "9|x mb|y|12 Bytes!", "\r", "Eroare"};
    const std::string ends[] = {"\r\n", "\n"};
    std::mt19937 random(11);
    for (int file = 0; file < 60; ++file) {
        std::string bytes;
        for (int line = static_cast<int>(random() % 6); line > 0; --line)
            bytes += pieces[random() % std::size(pieces)] + ends[random() % 2];
        if (random() % 3 == 0)
            bytes += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(testing::PrintToString(bytes));
        folder.Write("localupdate.log", bytes);

        cuts.count = 0;
        ASSERT_TRUE(RegenerareLocalUpdate(history));
        bool cut = cuts.count > 0;
        std::optional<std::string> once = Content();
        ASSERT_TRUE(RegenerareLocalUpdate(history));
        std::optional<std::string> twice = Content();
        if (!cut) {
            EXPECT_EQ(twice, once);
        }
        ASSERT_TRUE(RegenerareLocalUpdate(history));
        EXPECT_EQ(Content(), twice);
    }
}

} // namespace
