#include "platform/network/LoopbackGate.h"

#include "tests/platform/LoopbackSockets.h"
#include "tests/support/ListenerOfAnotherUser.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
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

    // One side hanging up is passed on to the other.
    ::shutdown(daemon.get(), SHUT_RDWR);
    EXPECT_EQ(test::readUntilClosed(library), "");
    EXPECT_THAT(reports.refusals(), testing::IsEmpty());
}

/// The gate's thread as the kernel sees it.
class GateThread
{
public:
    GateThread()
    {
        EXPECT_TRUE(test::waitUntil([this] { return find(); })) << "The gate's thread is missing";
    }

    /// Waits until the thread sleeps, which it does only in poll with nothing that it can do. A gate that spins, woken
    /// at once by a side that hung up or that it cannot serve, never sleeps. Needs no descriptor of its own.
    [[nodiscard]] bool settles() const
    {
        return test::waitUntil([this] {
            std::array<char, 1024> text{};
            auto const read = ::pread(m_stat.get(), text.data(), text.size(), 0);
            std::string_view const line(text.data(), read > 0 ? static_cast<std::size_t>(read) : 0);
            // The state follows the name, which is in parentheses.
            auto const state = line.rfind(") ");
            return state != std::string_view::npos && line.substr(state + 2, 1) == "S";
        });
    }

private:
    /// The youngest thread of that name: one of a gate just ended may still be listed for a moment.
    bool find()
    {
        std::pair<unsigned long long, int> youngest{};
        for (auto const& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::ifstream stat(task.path() / "stat");
            std::string line;
            if (!std::getline(comm, name) || name != "LoopbackGate" || !std::getline(stat, line)) {
                continue;
            }
            constexpr int fieldsBeforeTheStartTime = 19;
            std::istringstream fields(line.substr(line.rfind(") ") + 2));
            std::string field;
            for (int skipped = 0; skipped < fieldsBeforeTheStartTime; ++skipped) {
                fields >> field;
            }
            unsigned long long started = 0;
            fields >> started;
            auto const candidate = std::pair(started, std::stoi(task.path().filename().string()));
            if (candidate > youngest) {
                youngest = candidate;
                m_stat = FileDescriptor::open((task.path() / "stat").string(), O_RDONLY);
            }
        }
        return youngest.second != 0 && m_stat;
    }

    FileDescriptor m_stat;
};

/// Bytes whose place in the stream shows in each, so that a gap or a swap changes them.
std::string numbered(std::size_t records, std::size_t recordSize)
{
    std::string bytes;
    for (std::size_t record = 0; record < records; ++record) {
        auto text = std::to_string(record);
        text.resize(recordSize, static_cast<char>('a' + record % 26));
        bytes += text;
    }
    return bytes;
}

/// Reads what comes until the end, a little at a time, each time only once the gate has done all that it could: so
/// the gate meets the end while it still holds what the reader has not taken, and must sleep meanwhile.
std::string readSlowly(FileDescriptor const& reader, GateThread const& gate)
{
    constexpr std::size_t piece = 16 * 1024;
    std::string bytes;
    std::vector<char> buffer(piece);
    while (true) {
        if (!gate.settles()) {
            ADD_FAILURE() << "The gate spins";
            return bytes;
        }
        auto const read = ::recv(reader.get(), buffer.data(), buffer.size(), 0);
        if (read <= 0) {
            EXPECT_EQ(read, 0) << "The end came as an error";
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(read));
    }
}

enum class Way
{
    ToTheLibrary,
    ToThePort,
};

enum class End
{
    /// The writer says it will send no more and still reads.
    HalfClose,
    Close,
};

struct Ending
{
    char const* name;
    Way way;
    std::size_t records;
    std::size_t recordSize;
    /// Whether the reader takes nothing until the writer has ended, rather than as it comes.
    bool readsOnlyOnceEnded;
    End end;
    /// Whether the reader, once the writer has closed, sends it something, which nobody is left to read.
    bool readerAnswers = false;
};

TEST(LoopbackGate, HandsOnEverythingThatASideSentBeforeItEndedAndOnlyThenTellsTheEnd)
{
    constexpr std::size_t mebibyte = 1024 * 1024;
    // Sizes that no buffer on the way is a multiple of, so that the end comes while the gate holds a part of a buffer.
    constexpr std::size_t piece = 50'000;
    constexpr std::size_t event = 60;
    for (auto const& ending : std::vector<Ending>{
             // Less than all the buffers on the way hold, but more than the reader's side does.
             {"a quarter mebibyte written before anything is read", Way::ToTheLibrary, 5, piece, true, End::HalfClose},
             {"a quarter mebibyte written before anything is read", Way::ToThePort, 5, piece, true, End::HalfClose},
             {"a mebibyte written before anything is read", Way::ToTheLibrary, 21, piece, true, End::Close},
             {"a mebibyte written before anything is read", Way::ToThePort, 21, piece, true, End::Close},
             // More than all of them hold, so the writer waits for the reader, which is slower.
             {"more than the buffers hold, read slower than it comes", Way::ToTheLibrary, 16, mebibyte / 2 + 1, false,
              End::Close},
             {"more than the buffers hold, read slower than it comes", Way::ToThePort, 16, mebibyte / 2 + 1, false,
              End::Close},
             {"5,000 small messages", Way::ToTheLibrary, 5000, event, false, End::Close},
             {"5,000 small messages", Way::ToThePort, 5000, event, false, End::HalfClose},
             // The gate's own connection to the port, closed with the answers unread, would be reset, and the reset
             // throws away what is still on its way to the port.
             {"a mebibyte and answers to a writer that has gone", Way::ToThePort, 21, piece, true, End::Close, true},
         }) {
        SCOPED_TRACE(testing::Message() << ending.name << (ending.way == Way::ToThePort ? ", to the port" : "")
                                        << (ending.end == End::Close ? ", closed" : ", half-closed"));
        auto const ours = test::listenOnLoopback();
        LoopbackGate const gate({ours.port}, {});
        GateThread const thread;
        auto library = test::connectToAbstract(gate.entrance(ours.port));
        auto daemon = test::acceptWithin(ours.listener);
        // Once the library's first byte is through, the check has passed: a daemon that had ended before it would be
        // owned by nobody, and shut out.
        ASSERT_TRUE(send(library, "!"));
        ASSERT_EQ(test::readExactly(daemon, 1), "!");
        auto& writer = ending.way == Way::ToTheLibrary ? daemon : library;
        auto& reader = ending.way == Way::ToTheLibrary ? library : daemon;

        auto const sent = numbered(ending.records, ending.recordSize);
        std::thread writing([&] {
            for (std::size_t at = 0; at < sent.size(); at += ending.recordSize) {
                if (!send(writer, sent.substr(at, ending.recordSize))) {
                    ADD_FAILURE() << "The gate took no more at " << at;
                    break;
                }
            }
            if (ending.end == End::HalfClose) {
                ::shutdown(writer.get(), SHUT_WR);
            } else {
                writer = FileDescriptor();
            }
        });
        if (ending.readsOnlyOnceEnded) {
            writing.join();
        }
        if (ending.readerAnswers) {
            // The first answer finds the writer gone, the second comes after that.
            for (auto const* answer : {"one", "two"}) {
                static_cast<void>(send(reader, answer));
                ASSERT_TRUE(thread.settles());
            }
        }
        auto const received = readSlowly(reader, thread);
        if (writing.joinable()) {
            writing.join();
        }
        EXPECT_EQ(received.size(), sent.size()) << "bytes lost";
        EXPECT_TRUE(received == sent) << "bytes out of order";

        // The end of one way leaves the other open.
        if (ending.end == End::HalfClose) {
            EXPECT_TRUE(send(reader, "still here") && test::readExactly(writer, 10) == "still here");
        }
    }
}

TEST(LoopbackGate, StopsReadingADaemonThatGoesOnSendingOnceTheLibraryHasGoneAndAllThatItSentHasArrived)
{
    auto const ours = test::listenOnLoopback();
    LoopbackGate const gate({ours.port}, {});
    auto library = test::connectToAbstract(gate.entrance(ours.port));
    ASSERT_TRUE(send(library, "request"));
    auto const daemon = test::acceptWithin(ours.listener);
    ASSERT_EQ(test::readExactly(daemon, 7), "request");
    library = FileDescriptor();

    // Nobody is left to take the answers, so the gate hangs up instead of reading them as long as they come.
    std::string const answer(64 * 1024, 'a');
    EXPECT_TRUE(test::waitUntil([&] {
        return ::send(daemon.get(), answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN;
    }));
    EXPECT_EQ(test::readUntilClosed(daemon), "");
}

TEST(LoopbackGate, QuitsWhileAPassageHoldsBytesThatNobodyReads)
{
    auto const ours = test::listenOnLoopback();
    std::optional<LoopbackGate> gate(std::in_place, std::vector{ours.port}, LoopbackGate::RefusalReport());
    GateThread const thread;
    auto const library = test::connectToAbstract(gate->entrance(ours.port));
    auto const daemon = test::acceptWithin(ours.listener);
    // The daemon's side reads nothing, so the library writes until the gate and every buffer on the way are full.
    std::string const bytes(64 * 1024, 'x');
    auto const write = [&] { return ::send(library.get(), bytes.data(), bytes.size(), MSG_DONTWAIT) > 0; };
    do {
        while (write()) {
        }
        ASSERT_TRUE(thread.settles());
    } while (write());

    gate.reset();
    EXPECT_FALSE(test::readUntilClosed(daemon).empty());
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

TEST(LoopbackGate, SleepsWhileAnotherThreadTakesEachDescriptorThatItGivesUp)
{
    auto const ours = test::listenOnLoopback();
    LoopbackGate const gate({ours.port}, {});
    GateThread const thread;
    std::vector<FileDescriptor> libraries;
    constexpr int tries = 5;
    for (int attempt = 0; attempt < tries; ++attempt) {
        libraries.push_back(test::unconnectedUnixSocket());
    }
    std::vector<FileDescriptor> taken;
    std::atomic<bool> running = false;
    std::atomic<bool> outOfDescriptors = false;
    std::atomic<bool> taking = true;
    // As the other threads of a process that has run out do, so the gate's reserve is often gone before it is back.
    // Started while there are descriptors, which the sanitizers need to check a thread's first and last calls.
    std::thread taker([&] {
        running = true;
        while (taking) {
            if (!outOfDescriptors) {
                std::this_thread::yield();
            } else if (FileDescriptor descriptor(::dup(0)); descriptor) {
                taken.push_back(std::move(descriptor));
            }
        }
    });
    EXPECT_TRUE(test::waitUntil([&] { return running.load(); })) << "The taking thread does not start";
    {
        NoMoreDescriptors const exhausted;
        outOfDescriptors = true;
        for (auto const& library : libraries) {
            test::connectToAbstract(library, gate.entrance(ours.port));
            EXPECT_TRUE(thread.settles()) << "The gate spins";
            if (testing::Test::HasFailure()) {
                break;
            }
        }
        outOfDescriptors = false;
    }
    // Ended once there are descriptors again, for the same reason.
    taking = false;
    taker.join();
}

} // namespace
} // namespace qv::platform
