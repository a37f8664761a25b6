#include "platform/network/LoopbackGate.h"

#include "tests/platform/LoopbackSockets.h"
#include "tests/support/ListenerOfAnotherUser.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace qv::platform {
namespace {

using test::ListenerOfAnotherUser;

/// The gate's reports, as they come from its thread.
class Reports
{
public:
    LoopbackGate::RefusalReport report()
    {
        return [this](LoopbackGate::Refusal const& refusal) {
            std::scoped_lock const lock(m_mutex);
            m_refusals.push_back(refusal);
        };
    }

    [[nodiscard]] std::vector<LoopbackGate::Refusal> refusals() const
    {
        std::scoped_lock const lock(m_mutex);
        return m_refusals;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LoopbackGate::Refusal> m_refusals;
};

bool send(FileDescriptor const& connection, std::string const& bytes)
{
    return ::send(connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

TEST(LoopbackGate, PassesBytesBothWaysToAPortThatWeHold)
{
    auto const ours = test::listenOnLoopback();
    Reports reports;
    LoopbackGate const gate({ours.port}, reports.report());

    auto const library = test::connectToAbstract(gate.entrance(ours.port));
    ASSERT_TRUE(send(library, "request"));
    auto const daemon = test::acceptWithin(ours.listener);
    EXPECT_EQ(test::readExactly(daemon, 7), "request");
    ASSERT_TRUE(send(daemon, "reply"));
    EXPECT_EQ(test::readExactly(library, 5), "reply");

    // One side hanging up hangs up the other.
    ::shutdown(daemon.get(), SHUT_RDWR);
    EXPECT_EQ(test::readUntilClosed(library), "");
    EXPECT_THAT(reports.refusals(), testing::IsEmpty());
}

TEST(LoopbackGate, ClosesUnreadEachConnectionToAPortThatAnotherUserHoldsAndReportsThemOnce)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    ListenerOfAnotherUser const theirs(0, "their greeting");
    Reports reports;
    LoopbackGate const gate({theirs.port()}, reports.report());

    constexpr int tries = 3;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        auto const library = test::connectToAbstract(gate.entrance(theirs.port()));
        // The gate may have hung up already, and then the write fails.
        static_cast<void>(send(library, "user name and password"));
        EXPECT_EQ(test::readUntilClosed(library), "");
    }

    EXPECT_TRUE(test::waitUntil([&] { return theirs.connections() == tries; }));
    EXPECT_EQ(theirs.bytesReceived(), 0);
    auto const refusals = reports.refusals();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.front().port, theirs.port());
    EXPECT_EQ(refusals.front().owner, ListenerOfAnotherUser::user);
}

TEST(LoopbackGate, TurnsAwayConnectionsFromOtherProcessesBeforeReachingThePort)
{
    auto const ours = test::listenOnLoopback();
    LoopbackGate const gate({ours.port}, {});
    auto const entrance = gate.entrance(ours.port);

    auto const child = ::fork();
    if (child == 0) {
        auto const stranger = test::connectToAbstract(entrance);
        static_cast<void>(send(stranger, "in your name"));
        auto const turnedAway = test::readUntilClosed(stranger).empty() && !testing::Test::HasFailure();
        ::_exit(turnedAway ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);

    // The gate had closed the stranger's connection before it would have made one to the port.
    pollfd waiting{.fd = ours.listener.get(), .events = POLLIN, .revents = 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0);
}

TEST(LoopbackGate, ClosesTheConnectionToAPortWhereNobodyListens)
{
    std::uint16_t free = 0;
    {
        free = test::listenOnLoopback().port;
    }
    LoopbackGate const gate({free}, {});
    auto const library = test::connectToAbstract(gate.entrance(free));
    EXPECT_EQ(test::readUntilClosed(library), "");
    EXPECT_THROW(static_cast<void>(gate.entrance(free + 1)), std::out_of_range);
}

} // namespace
} // namespace qv::platform
