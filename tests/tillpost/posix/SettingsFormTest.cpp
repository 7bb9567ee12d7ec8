/*
 * Checks that a settings save into a folder without write permission returns false, keeps Save
 * enabled and leaves no ini file.
 */
#include "../SettingsFixture.h"

#include "tillpost/SettingsForm.h"

#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>

namespace {

using SettingsFormTest = SettingsFixture;

TEST_F(SettingsFormTest, ASaveThatFailsLeavesSaveEnabled)
{
    SettingsForm form(session);
    form.Changed();
    // Mode 0555 forbids creating files, though not to root.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    bool saved = true;
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ready());
        saved = form.Save(form.Opening());
    }
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(form.SaveEnabled());
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

} // namespace
