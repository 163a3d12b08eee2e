/*
 * Checks the two-line text SocketFailureText builds when the link port cannot be opened. The first
 * line is fixed, and the second names the address and port. When the reason is not empty it
 * follows in brackets; when it is empty, as in the last row, the sentence ends at the full stop.
 */
#include "link/SocketFailureText.h"

#include <gtest/gtest.h>

namespace {

TEST(SocketFailureTextTest, FirstLineStaysSecondLineGivesTheCause) {
    struct Case {
        const char* address;
        std::uint16_t port;
        const char* reason;
        const char* expected;
    };
    const Case cases[] = {
        {"127.0.0.1", 39020, "bind: Address already in use",
         "Winsock error!\nThe link port 127.0.0.1:39020 could not be opened (bind: Address already in use)."},
        {"0.0.0.0", 39020, "bind: Permission denied",
         "Winsock error!\nThe link port 0.0.0.0:39020 could not be opened (bind: Permission denied)."},
        // A bind address that is no IPv4 text fails before any system call.
        {"10.0.0.x", 39020, "bind address is not IPv4: 10.0.0.x",
         "Winsock error!\nThe link port 10.0.0.x:39020 could not be opened (bind address is not IPv4: 10.0.0.x)."},
        {"127.0.0.1", 1, "", "Winsock error!\nThe link port 127.0.0.1:1 could not be opened."},
    };
    for (const Case& c : cases) {
        // The address and reason are streamed on failure so the failing row can be told apart.
        EXPECT_EQ(SocketFailureText(c.address, c.port, c.reason), c.expected) << c.address << " " << c.reason;
    }
}

}  // namespace
