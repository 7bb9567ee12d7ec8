/*
 * Feeds the command file validation through a FIFO whose writer stays open, which shows whether it
 * stops at the first faulty line or reads on to the end.
 */
#include "tillpost/CommandFile.h"
#include "tillpost/ErrorCodes.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

struct Reported {
    int code = 0;
    unsigned line = 0;
    int calls = 0;
};

// A file still being written, its writer holding it open until the validation is over.
TEST(CommandFileValidation, ReadsNoFurtherThanTheFirstFault)
{
    TempFolder folder;
    std::filesystem::path file = folder / "receipt.txt";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    std::promise<void> validated;
    std::future<void> over = validated.get_future();
    bool heldOpen = false;
    std::thread writer([&] {
        int handle = open(file.c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(write(handle, "BELUN\nP1\nX\n", 11), 11);
        // Reading on would block until the writer closes, so the wait is limited: after ten
        // seconds it gives up, heldOpen stays false and the test fails instead of hanging.
        heldOpen = over.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        close(handle);
    });
    Reported reported;
    unsigned count = ValidateCommandFile(file, [&](int code, unsigned line) { reported = {code, line, 1}; });
    validated.set_value();
    writer.join();
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(reported.code, ErrorOnLine);
    EXPECT_EQ(reported.line, 3u);
    EXPECT_TRUE(heldOpen) << "the validation waited for the end of the file";
}

} // namespace
