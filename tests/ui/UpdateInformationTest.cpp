#include "startup/UpdaterFixture.h"

#include "update/ui/UpdateInformation.h"

#include <gtest/gtest.h>

namespace {

class UpdateInformationTest : public UpdaterFixture {
protected:
    void WriteLists(const std::string& local, const std::string& history)
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << local;
        std::ofstream(program / "localupdate.log", std::ios::binary) << history;
    }

    std::vector<std::string> NodeTexts(const UpdateInformation& information) const
    {
        std::vector<std::string> texts;
        for (const InformationNode& node : information.nodes)
            texts.push_back(node.text);
        return texts;
    }
};

TEST_F(UpdateInformationTest, NodesPairWithTheHistoryByNumberSoAWithdrawnUpdateShiftsNothing)
{
    WriteLists("0|0|0|0|0|0\r\n"
               "7|01.12.2024|Update_0007.upd|Sapte|https://ventaro.example/7|1\r\n"
               "8|02.12.2024|Sters|Retras||1\r\n"
               "9|03.12.2024|Update_0009.upd|Noua^ cu virgula|https://ventaro.example/9^x|1\r\n",
               "7|ventaro.exe|15.12.2024  10:27:31|1.52 MB\r\n"
               "9|DATA/RAPOARTE.DAT ? update.exe|16.12.2024  08:00:05|512 Bytes\r\n"
               "9|rapoarte.dat|17.12.2024  09:10:11|1 KB\r\n");
    UpdateInformation information = LoadUpdateInformation(updater);
    EXPECT_EQ(NodeTexts(information),
              (std::vector<std::string> {"7 -  15.12.2024  10:27:31", "9 -  17.12.2024  09:10:11"}));
    InformationDetails nine = information.Details(information.nodes[1], false);
    EXPECT_EQ(nine.number, "Update Nr.: 9");
    EXPECT_EQ(nine.releaseDate, "Data lansare: 03.12.2024");
    EXPECT_EQ(nine.appliedAt, "Data efectuare update: 17.12.2024  09:10:11");
    EXPECT_EQ(nine.size, "Dimensiune update: 1 KB");
    EXPECT_EQ(nine.link, "https://ventaro.example/9,x");
    EXPECT_EQ(nine.description, "Noua, cu virgula");
    EXPECT_EQ(information.FirstDetails().number, "Update Nr.: 7");
}

TEST_F(UpdateInformationTest, FileNodesAreTheHistorysFilesInOrderNamedAsOnDisk)
{
    WriteLists("12|15.12.2008|Update_0012.upd|x||1\r\n13|16.12.2008|Update_0013.upd|y||1\r\n",
               "12|VENTARO.EXE ? data/stoc nou.dat ?  update.exe |15.12.2008  10:27:31|1.52 MB\r\n"
               "13||16.12.2008  11:00:00|13 Bytes\r\n");
    UpdateInformation information = LoadUpdateInformation(updater);
    ASSERT_EQ(information.nodes.size(), 2u);
    EXPECT_EQ(information.nodes[0].files,
              (std::vector<std::string> {"VENTARO.EXE", "data/stoc nou.dat", "update.exe"}));
    EXPECT_TRUE(information.nodes[1].files.empty());
    // The last node in the tree's order: the last update, which has no files.
    EXPECT_EQ(information.LastNode().update, 1);
    EXPECT_EQ(information.LastNode().file, -1);
    information.nodes.pop_back();
    EXPECT_EQ(information.LastNode().update, 0);
    EXPECT_EQ(information.LastNode().file, 2);
}

TEST_F(UpdateInformationTest, AFileNodeShowsItsUpdatesDetailsWithTheReleaseDateTrimmed)
{
    WriteLists("5| 01.02.2024 |Update_0005.upd|Cinci||1\r\n", "5|a.dat|02.02.2024  10:00:00|1 KB\r\n");
    UpdateInformation information = LoadUpdateInformation(updater);
    ASSERT_EQ(information.nodes.size(), 1u);
    EXPECT_EQ(information.Details(information.nodes[0], true).releaseDate, "Data lansare: 01.02.2024");
    EXPECT_EQ(information.Details(information.nodes[0], false).releaseDate, "Data lansare:  01.02.2024 ");
}

TEST_F(UpdateInformationTest, TheHistoryIsRepairedBeforeItIsRead)
{
    WriteLists("3|01.01.2024|Update_0003.upd|Trei||1\r\n", "\r\n3|a.dat|05.01.2024  10:00:00|1 KB\r\n\r\n");
    UpdateInformation information = LoadUpdateInformation(updater);
    EXPECT_EQ(Read(program / "localupdate.log"), "3|a.dat|05.01.2024  10:00:00|1 KB\r\n");
    EXPECT_EQ(NodeTexts(information), (std::vector<std::string> {"3 -  05.01.2024  10:00:00"}));
    EXPECT_EQ(information.versionText, "Ver. 1.0.0.0");
}

struct MissingCase {
    const char* name;
    bool local;
    bool history;
};

class MissingList : public UpdateInformationTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingList, TellsThatNoUpdateWasAppliedAndEnds)
{
    if (GetParam().local)
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|x|Update_0001.upd|||1\r\n";
    if (GetParam().history)
        std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|01.01.2024  10:00:00|1 KB\r\n";
    std::optional<ProcessStopped> stopped = Run([&] { LoadUpdateInformation(updater); });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_EQ(view.messages, (std::vector<MessageBoxText> {{"Update", MessageIcon::Information, MessageButtons::Ok,
                                                             "Nu aveti update-uri aplicate !"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingList,
                         testing::Values(MissingCase {"NoLocalList", false, true},
                                         MissingCase {"NoHistory", true, false},
                                         MissingCase {"Neither", false, false}),
                         [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST(ToggleTree, CollapsesAnExpandedTreeAndExpandsAnyOther)
{
    TreeToggle collapse = ToggleTree(true);
    EXPECT_FALSE(collapse.expandAll);
    EXPECT_STREQ(collapse.picture, "exp");
    TreeToggle expand = ToggleTree(false);
    EXPECT_TRUE(expand.expandAll);
    EXPECT_STREQ(expand.picture, "coll");
}

} // namespace
