#include "SettingsFixture.h"

#include "tillpost/SettingsForm.h"

#include <gtest/gtest.h>

namespace {

using Values = SenderSettings::DialogValues;

using SettingsFormTest = SettingsFixture;

TEST_F(SettingsFormTest, OpensWithTheDefaultsAndNothingToSave)
{
    SettingsForm form(session);
    const Values& opening = form.Opening();
    EXPECT_FALSE(opening.show);
    EXPECT_FALSE(opening.showNumber);
    EXPECT_EQ(opening.caption, "Fiscal Printer");
    EXPECT_FALSE(opening.oem);
    EXPECT_EQ(opening.checkNumberFile, "");
    EXPECT_EQ(form.RateEntry(), 0u);
    EXPECT_FALSE(form.SaveEnabled());
    EXPECT_FALSE(form.ShowNumberEnabled());
}

TEST_F(SettingsFormTest, OpensWithTheFileAndTheRateInUse)
{
    ASSERT_TRUE(printer.Settings().Save({.show = true,
                                         .showNumber = true,
                                         .caption = "Casa 3",
                                         .oem = true,
                                         .speed = 19200,
                                         .checkNumberFile = "/var/tmp/check.ini"}));
    session.rateInUse = 57600;
    SettingsForm form(session);
    const Values& opening = form.Opening();
    EXPECT_TRUE(opening.oem && opening.show && opening.showNumber);
    EXPECT_EQ(opening.caption, "Casa 3");
    EXPECT_EQ(opening.checkNumberFile, "/var/tmp/check.ini");
    EXPECT_EQ(DialogRates[form.RateEntry()], 57600u);
    EXPECT_TRUE(form.ShowNumberEnabled());
    EXPECT_FALSE(form.SaveEnabled());
}

TEST_F(SettingsFormTest, ARateNotListedShowsTheFirstEntryAndStaysInUseUntilAnotherIsChosen)
{
    session.rateInUse = 4800;
    SettingsForm form(session);
    EXPECT_EQ(form.RateEntry(), 0u);
    EXPECT_EQ(session.rateInUse, 4800u);
    // The entry shown differs from the rate in use, so choosing it is a change.
    form.RateChosen(9600);
    EXPECT_EQ(session.rateInUse, 9600u);
    EXPECT_TRUE(form.SaveEnabled());
}

TEST_F(SettingsFormTest, ChoosingTheRateInUseChangesNothing)
{
    SettingsForm form(session);
    form.RateChosen(9600);
    EXPECT_FALSE(form.SaveEnabled());
}

TEST_F(SettingsFormTest, ErrorMessagesTickedOrNotEnableTheNumberBoxAndSave)
{
    SettingsForm form(session);
    form.ShowTicked(true);
    EXPECT_TRUE(form.ShowNumberEnabled());
    EXPECT_TRUE(form.SaveEnabled());
    form.ShowTicked(false);
    EXPECT_FALSE(form.ShowNumberEnabled());
}

TEST_F(SettingsFormTest, SavingAfterOnlyARateWritesAllSixAndDisablesSave)
{
    SettingsForm form(session);
    form.RateChosen(38400);
    Values values = form.Opening();
    ASSERT_TRUE(form.Save(values));
    EXPECT_FALSE(form.SaveEnabled());
    EXPECT_EQ(Saved(), (std::vector<std::string>{"0", "0", "Fiscal Printer", "0", "38400", ""}));
}

} // namespace
