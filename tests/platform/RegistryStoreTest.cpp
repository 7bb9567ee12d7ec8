#include "platform/RegistryStore.h"

#include "platform/EventPump.h"
#include "support/FakeClock.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr std::string_view RunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The store's lock as another writer holds it, until released.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    void Release()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

bool AddValue(RegistryFile& file)
{
    file.SetValue(KeyPath(RegistryRoot::LocalMachine, RunOnce), "Added", {RegSz, std::string("yes\0", 4)});
    return true;
}

// A writer waiting for the lock waits through the clock, handling window events.
class RegistryLockTest : public testing::Test {
protected:
    ~RegistryLockTest() override { SetEventPump({}); }

    TempFolder folder;
    ScopedVariable store{"VENTARO_REGISTRY_DIR", folder.Path().string()};
    FakeClock clock;
    int pumped = 0;
};

TEST_F(RegistryLockTest, AWriterHoldingTheLockTooLongIsGivenUpAfterTenSecondsOfClockTime)
{
    HeldLock stuck(folder.Path());
    SetEventPump([this] { ++pumped; });
    const std::uint64_t start = clock.Milliseconds();
    EXPECT_FALSE(ChangeRegistry(RegistryRoot::LocalMachine, AddValue));
    EXPECT_GE(clock.Milliseconds() - start, 10000u);
    EXPECT_LT(clock.Milliseconds() - start, 10100u);
    EXPECT_GT(pumped, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(RegistryLockTest, ALockReleasedDuringTheWaitIsTaken)
{
    HeldLock other(folder.Path());
    // A window event handled during the wait ends the other writer's turn.
    SetEventPump([this, &other] {
        if (++pumped == 100)
            other.Release();
    });
    ASSERT_TRUE(ChangeRegistry(RegistryRoot::LocalMachine, AddValue));
    EXPECT_GE(pumped, 100);
    EXPECT_EQ(ReadRegistry(RegistryRoot::LocalMachine).file.Value(KeyPath(RegistryRoot::LocalMachine, RunOnce), "added"),
              (RegistryValue{RegSz, std::string("yes\0", 4)}));
}

} // namespace
