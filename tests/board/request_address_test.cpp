#include <gtest/gtest.h>

#include <string>

#include "board_server.h"

namespace {

// Whom a request counts for (tickets per address, the rate limits): its
// peer, or behind the proxy the board was told of the address that proxy
// saw, never one the client wrote.
TEST(RequestAddress, OnlyTheNamedProxySpeaksForItsClients) {
    board::BoardSettings direct;
    board::BoardSettings proxied;
    ASSERT_TRUE(board::canonicalAddress("127.0.0.1", proxied.proxy));
    struct Case {
        const board::BoardSettings& settings;
        std::string peer, forwardedFor, counted;
    } cases[] = {
        {direct, "127.0.0.1", "203.0.113.5", "127.0.0.1"},
        {proxied, "127.0.0.1", "203.0.113.5", "203.0.113.5"},
        {proxied, "127.0.0.1", "10.9.8.7, 203.0.113.5", "203.0.113.5"},
        {proxied, "127.0.0.1", " 10.0.0.1 ,\t2001:0db8::0001 ", "2001:db8::1"},
        {proxied, "127.0.0.1", "", "127.0.0.1"},
        {proxied, "127.0.0.1", "203.0.113.5, somewhere", "127.0.0.1"},
        {proxied, "127.0.0.1", "203.0.113.5,", "127.0.0.1"},
        {proxied, "192.0.2.44", "203.0.113.5", "192.0.2.44"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::requestAddress(c.peer, c.forwardedFor, c.settings), c.counted)
            << c.peer << " forwarding '" << c.forwardedFor << "'" << (c.settings.proxy.empty() ? "" : " as the proxy");
    }
}

TEST(RequestAddress, AProxyIsNamedByItsAddress) {
    std::string address;
    EXPECT_TRUE(board::canonicalAddress("::0001", address));
    EXPECT_EQ(address, "::1");
    for (const char* none : {"", "localhost", "127.0.0.1:8080", "300.1.1.1"}) {
        EXPECT_FALSE(board::canonicalAddress(none, address)) << none;
    }
}

}  // namespace
