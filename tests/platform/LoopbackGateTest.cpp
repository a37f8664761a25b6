#include "platform/network/LoopbackGate.h"

#include "tests/platform/LoopbackSockets.h"
#include "tests/support/ListenerOfAnotherUser.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

TEST(LoopbackGate, RefusesAPortOfAnotherUserThatTakesConnectionsOnlyOnceBytesCome)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    // Until the first bytes come, the kernel keeps the far end half made, and names no user for it but the listener's.
    ListenerOfAnotherUser const theirs(0, "their greeting", ListenerOfAnotherUser::Manner::TakesOnceBytesCome);
    Reports reports;
    LoopbackGate const gate({theirs.port()}, reports.report());

    auto const library = test::connectToAbstract(gate.entrance(theirs.port()));
    static_cast<void>(send(library, "user name and password"));
    EXPECT_EQ(test::readUntilClosed(library), "");

    // The listener may take the connection once the gate's hang-up comes, but nothing else ever does.
    EXPECT_EQ(theirs.bytesReceived(), 0);
    auto const refusals = reports.refusals();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.front().owner, ListenerOfAnotherUser::user);
}

TEST(LoopbackGate, ReportsAHolderOnceThoughItHangsUpOnEveryConnection)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    // Some of its connections are gone before the kernel is asked about them, and then it names nobody for them; on a
    // busy machine all of them may be, and then nothing is reported, as for a port where nobody listens.
    ListenerOfAnotherUser const theirs(0, "their greeting", ListenerOfAnotherUser::Manner::HangsUpAtOnce);
    Reports reports;
    LoopbackGate const gate({theirs.port()}, reports.report());

    constexpr int tries = 20;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        auto const library = test::connectToAbstract(gate.entrance(theirs.port()));
        EXPECT_EQ(test::readUntilClosed(library), "");
    }

    auto const refusals = reports.refusals();
    EXPECT_LE(refusals.size(), 1);
    for (auto const& refusal : refusals) {
        EXPECT_EQ(refusal.owner, ListenerOfAnotherUser::user);
    }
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

/// Lowers this process's limit on descriptors to those it has open, for as long as it lives.
class NoMoreDescriptors
{
public:
    NoMoreDescriptors()
    {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_limit), 0);
        auto lowered = m_limit;
        lowered.rlim_cur = static_cast<rlim_t>(highestOpen() + 1);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        for (int spare = 0; (spare = ::dup(0)) >= 0;) {
            m_filled.emplace_back(spare);
        }
    }

    ~NoMoreDescriptors()
    {
        m_filled.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

    NoMoreDescriptors(NoMoreDescriptors const&) = delete;
    NoMoreDescriptors& operator=(NoMoreDescriptors const&) = delete;

private:
    static int highestOpen()
    {
        int highest = 0;
        for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        }
        return highest;
    }

    rlimit m_limit{};
    std::vector<FileDescriptor> m_filled;
};

TEST(LoopbackGate, HangsUpOnTheLibraryWhenNoDescriptorIsLeftAndPassesAgainOnceThereAre)
{
    auto const ours = test::listenOnLoopback();
    LoopbackGate const gate({ours.port}, {});
    auto const library = test::unconnectedUnixSocket();
    {
        NoMoreDescriptors const exhausted;
        test::connectToAbstract(library, gate.entrance(ours.port));
        // Until the gate takes the connection it stays waiting and wakes the gate's thread again at once, for good.
        EXPECT_EQ(test::readUntilClosed(library), "");
    }

    auto const again = test::connectToAbstract(gate.entrance(ours.port));
    ASSERT_TRUE(send(again, "request"));
    EXPECT_EQ(test::readExactly(test::acceptWithin(ours.listener), 7), "request");
}

} // namespace
} // namespace qv::platform
