#include "platform/WriteAll.h"

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(WriteAll, HandsOverMoreThanOneWriteTakes)
{
    for (auto writeAll : {WriteAll, SendAll}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const std::string bytes(1 << 20, 'x');
        std::string received;
        std::thread reader([&] {
            char buffer[4096];
            for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
                received.append(buffer, static_cast<size_t>(got));
        });
        EXPECT_TRUE(writeAll(ends[1], bytes.data(), bytes.size()));
        close(ends[1]);
        reader.join();
        close(ends[0]);
        EXPECT_EQ(received.size(), bytes.size());
    }
}

TEST(WriteAll, ASocketWhosePeerHasGoneIsAFailureNotASignal)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    close(ends[1]);
    EXPECT_FALSE(SendAll(ends[0], "frame", 5));
    close(ends[0]);
    EXPECT_FALSE(SendAll(-1, "frame", 5));
    EXPECT_FALSE(WriteAll(-1, "frame", 5));
}

} // namespace
