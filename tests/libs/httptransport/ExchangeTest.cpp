#include "libs/httptransport/Exchange.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv::httptransport {

namespace {

/// Ends the process while other threads go on sending and cancelling exchanges, of which the server answers none. A
/// request handed to the transport just as it closes must neither reach it afterwards nor be left behind with its
/// handle.
void quitWhileSending(int round)
{
    // A listener that accepts nothing: the connections wait in its backlog, and no reply ever comes.
    auto const listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || listen(listener, 1024) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::_Exit(EXIT_FAILURE);
    }
    auto const url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/held";

    auto const sent = std::make_shared<std::atomic<int>>(0);
    for (int sender = 0; sender < 3; ++sender) {
        std::thread{[url, sent, sender] {
            auto const witness = std::make_shared<int>(sender);
            // Many headers, so that a good part of the time goes into preparing each request.
            Request const request{.url = url, .headers = std::vector<Header>(20000, Header{"X-Filler", "x"})};
            for (;;) {
                try {
                    auto const exchange =
                        send(request, {.head = [witness](Head const&) { return true; },
                                       .body = [witness](std::uint8_t const*, std::size_t) { return true; },
                                       .end = [witness](Outcome const&) {}});
                    // Cancelled at once, so that the transport has little to end when it closes, and closes quickly.
                    ++*sent;
                    exchange->cancel();
                } catch (std::runtime_error const&) {
                    return;
                }
            }
        }}.detach();
    }
    while (*sent < 6) {
        std::this_thread::yield();
    }
    for (int turn = 0; turn < round; ++turn) {
        std::this_thread::yield();
    }
    std::exit(EXIT_SUCCESS);
}

TEST(ExchangeDeathTest, TheProcessEndsCleanlyWhileExchangesAreSentAndCancelled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int round = 0; round < 16; ++round) {
        EXPECT_EXIT(quitWhileSending(round * 20), testing::ExitedWithCode(EXIT_SUCCESS), "") << round;
    }
}

} // namespace

} // namespace qv::httptransport
