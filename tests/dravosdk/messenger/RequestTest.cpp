#include "dravosdk/messenger/Request.h"

#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/MessageFactory.h"
#include "dravosdk/messenger/ZMQMessageRouter.h"
#include "tests/dravosdk/DaemonSupport.h"
#include "tests/support/Wait.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace dravo::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace messenger;
using testing::Return;

constexpr auto frontend = "inproc://frontend";
constexpr auto briefly = 20ms;
constexpr auto patiently = qv::test::deadline;

class Request : public testing::Test
{
protected:
    std::future<DravoMessage> ping(std::chrono::milliseconds timeout, RelaunchPredicate const& relaunch = {},
                                   std::chrono::milliseconds relaunchTimeout = patiently)
    {
        return request(context, factory, message_factory::daemonPingRequest(), timeout, relaunchTimeout, relaunch);
    }

    std::shared_ptr<zmq::context_t> context = std::make_shared<zmq::context_t>();
    std::optional<ZMQMessageRouter> router{std::in_place, *context, frontend, Daemon::requestEndpoint};
    ConnectionFactory factory = [](zmq::context_t& shared) {
        return std::make_shared<ZMQConnection>(shared, frontend, ZMQ_REQ);
    };
    testing::StrictMock<testing::MockFunction<bool()>> relaunch;
};

/// Takes the daemon's address and speaks just enough of ZeroMQ's wire protocol to pass for it, then answers the first
/// request with the delimiter and `frames` frames of `declared` bytes each, for as long as the client takes them.
class OversizedReplier
{
public:
    static constexpr std::uint16_t daemonPort = 5146;
    /// What the sockets between the two hold besides what the client has taken.
    static constexpr std::uint64_t bytesInTransit = 16 * 1024 * 1024;

    explicit OversizedReplier(std::uint64_t declared, int frames = 1)
        : m_listener(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(daemonPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        int const reuse = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 1), 0);
        m_thread = std::thread([this, declared, frames] { answerOnce(declared, frames); });
    }

    ~OversizedReplier()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    /// How much of the body went out, once the client has hung up or taken all of it. Fails the test if the request
    /// never came.
    [[nodiscard]] std::uint64_t sentWhenDone() const
    {
        EXPECT_TRUE(qv::test::waitUntil([this] { return m_done.load(); }));
        EXPECT_TRUE(m_answered);
        return m_sent;
    }

private:
    void answerOnce(std::uint64_t declared, int frames)
    {
        int const peer = ::accept(m_listener, nullptr, nullptr);
        if (peer >= 0) {
            timeval const patience{.tv_sec = 10, .tv_usec = 0};
            ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            if (greet(peer) && awaitRequest(peer) && sendAll(peer, delimiter)) {
                for (int frame = 1; frame <= frames; ++frame) {
                    if (!sendFrame(peer, declared, frame < frames)) {
                        break;
                    }
                }
            }
            ::close(peer);
        }
        m_done = true;
    }

    /// The empty frame that a reply begins with, once the daemon's socket has taken the identity off.
    static inline std::string const delimiter = "\x01\x00"s;

    static bool sendAll(int peer, std::string const& bytes)
    {
        return ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    static bool receive(int peer, std::string& bytes, std::size_t count)
    {
        bytes.resize(count);
        return ::recv(peer, bytes.data(), count, MSG_WAITALL) == static_cast<ssize_t>(count);
    }

    /// The greeting of version 3.0 without security, and a READY that names a ROUTER socket.
    static bool greet(int peer)
    {
        std::string greeting(64, '\0');
        greeting[0] = '\xff';
        greeting[9] = '\x7f';
        greeting[10] = '\x03';
        greeting.replace(12, 4, "NULL");
        auto const ready = "\x05READY\x0bSocket-Type\0\0\0\x06ROUTER"s;
        std::string theirs;
        return sendAll(peer, greeting + '\x04' + static_cast<char>(ready.size()) + ready)
               && receive(peer, theirs, greeting.size());
    }

    /// Skips frames up to the last of the first message, past the peer's READY command.
    static bool awaitRequest(int peer)
    {
        constexpr char more = 0x01;
        constexpr char longFrame = 0x02;
        constexpr char command = 0x04;
        std::string head;
        std::string body;
        while (receive(peer, head, 1)) {
            auto const flags = head[0];
            std::uint64_t size = 0;
            if (!receive(peer, body, (flags & longFrame) ? 8 : 1)) {
                return false;
            }
            for (auto const byte : body) {
                size = (size << 8) | static_cast<unsigned char>(byte);
            }
            if (size > bytesInTransit || !receive(peer, body, size)) {
                return false;
            }
            if (!(flags & command) && !(flags & more)) {
                return true;
            }
        }
        return false;
    }

    /// False once the client has hung up.
    bool sendFrame(int peer, std::uint64_t declared, bool more)
    {
        constexpr char moreFrames = 0x01;
        constexpr char longFrame = 0x02;
        auto head = std::string(1, static_cast<char>(longFrame | (more ? moreFrames : 0)));
        for (int shift = 56; shift >= 0; shift -= 8) {
            head += static_cast<char>((declared >> shift) & 0xff);
        }
        if (!sendAll(peer, head)) {
            return false;
        }
        m_answered = true;
        std::string const piece(64 * 1024, 'x');
        for (std::uint64_t left = declared; left > 0;) {
            auto const size = std::min<std::uint64_t>(left, piece.size());
            if (!sendAll(peer, piece.substr(0, size))) {
                return false;
            }
            left -= size;
            m_sent += size;
        }
        return true;
    }

    int const m_listener;
    std::atomic<std::uint64_t> m_sent = 0;
    std::atomic<bool> m_answered = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

TEST_F(Request, TimesOutWhenTheDaemonSendsAFrameLargerThanItsMessagesNeed)
{
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    // ZeroMQ never makes a connection again that it dropped for a frame's size, so each round has a router of its own.
    router.reset();
    std::deque<ZMQMessageRouter> routers;
    for (auto const& [declared, frames] :
         {std::pair{std::uint64_t{largestIncomingFrame} + 1, 1}, {250 * mebibyte, 1}, {250 * mebibyte, 16}}) {
        SCOPED_TRACE(testing::Message() << frames << " of " << declared);
        auto const address = frontend + std::to_string(routers.size());
        routers.emplace_back(*context, address, Daemon::requestEndpoint);
        factory = [address](zmq::context_t& shared) {
            return std::make_shared<ZMQConnection>(shared, address, ZMQ_REQ);
        };
        OversizedReplier const daemon{declared, frames};

        EXPECT_THAT([&] { ping(1s).get(); }, Fails<TimeoutException>(timeoutText));
        EXPECT_LT(daemon.sentWhenDone(), OversizedReplier::bytesInTransit) << "refused at the head of the first frame";
    }
}

TEST_F(Request, TimesOutAfterAtMostOneRelaunch)
{
    EXPECT_THAT([&] { ping(briefly).get(); }, Fails<TimeoutException>(timeoutText));

    for (auto const started : {false, true}) {
        EXPECT_CALL(relaunch, Call()).WillOnce(Return(started));
        EXPECT_THAT([&] { ping(briefly, relaunch.AsStdFunction(), briefly).get(); },
                    Fails<TimeoutException>(timeoutText));
    }
}

TEST_F(Request, WaitsInTheQueueForTheRelaunchedDaemonAndIsSentOnce)
{
    std::optional<Daemon> daemon;
    EXPECT_CALL(relaunch, Call()).WillOnce([&] {
        daemon.emplace();
        return true;
    });

    EXPECT_TRUE(ping(briefly, relaunch.AsStdFunction()).get().has_success_response());

    // A repeat would have arrived before this second request.
    ping(patiently).get();
    EXPECT_EQ(daemon->requests().size(), 2u);
}

TEST_F(Request, TakesALateReplyOnlyWhenTheRelaunchSucceeded)
{
    Daemon daemon;
    auto const answerLate = [&](std::size_t index, bool started) {
        daemon.hold();
        return [&daemon, index, started] {
            awaitRequest(daemon, index);
            daemon.resume();
            return started;
        };
    };

    EXPECT_TRUE(ping(briefly, answerLate(0, true)).get().has_success_response());
    EXPECT_THROW(ping(briefly, answerLate(1, false)).get(), TimeoutException);
}

TEST_F(Request, GetsItsOwnReplyWhateverTheOrder)
{
    Daemon daemon;
    daemon.hold();
    EXPECT_THROW(ping(briefly).get(), TimeoutException);
    awaitRequest(daemon, 0);
    auto first = ping(patiently);
    awaitRequest(daemon, 1);
    auto second = ping(patiently);
    awaitRequest(daemon, 2);

    daemon.answer(0, envelope("ping_response { message: 'abandoned' }"));
    daemon.answer(2, envelope("ping_response { message: 'second' }"));
    daemon.answer(1, envelope("ping_response { message: 'first' }"));

    EXPECT_EQ(first.get().ping_response().message(), "first");
    EXPECT_EQ(second.get().ping_response().message(), "second");
}

TEST_F(Request, NeverSeesAMalformedReply)
{
    Daemon daemon;
    daemon.hold();
    auto reply = ping(patiently);
    awaitRequest(daemon, 0);

    auto const body = envelope("ping_response {}").SerializeAsString();
    for (auto const& frames : std::vector<Daemon::Frames>{{}, {""}, {body}, {"", body, body}, {"", "", body}}) {
        daemon.answerWithFrames(0, frames);
    }
    daemon.answer(0, envelope("success_response {}"));

    EXPECT_TRUE(reply.get().has_success_response());
}

TEST_F(Request, RoutesAReplyBackThroughSeveralIdentities)
{
    Daemon const daemon;
    ZMQMessageRouter const inner(*context, "inproc://inner", frontend);
    factory = [](zmq::context_t& shared) { return std::make_shared<ZMQConnection>(shared, "inproc://inner", ZMQ_REQ); };

    EXPECT_TRUE(ping(patiently).get().has_success_response());
}

TEST_F(Request, LeavesTheRouterRunningWhenTheQueueForAnAbsentDaemonOverflows)
{
    // The router's queues hold a few thousand messages together, so this ends only if it drops some.
    zmq::socket_t flood(*context, zmq::socket_type::dealer);
    flood.set(zmq::sockopt::linger, 0);
    flood.set(zmq::sockopt::sndtimeo, static_cast<int>(std::chrono::milliseconds(patiently).count()));
    flood.connect(frontend);
    for (int i = 0; i < 10'000; ++i) {
        ASSERT_TRUE(flood.send(zmq::message_t(), zmq::send_flags::sndmore));
        ASSERT_TRUE(flood.send(zmq::str_buffer("request")));
    }
    router.reset();
}

TEST_F(Request, OutlastsSignalsWithoutStartingItsTimeoutAnew)
{
    ZMQConnection connection(*context, frontend, ZMQ_DEALER);
    auto const previous = std::signal(SIGUSR1, [](int) {});
    std::atomic<bool> done = false;
    std::thread waiter([&] {
        EXPECT_THAT([&] { (void)connection.receive(300ms); }, Fails<TimeoutException>(timeoutText));
        done = true;
    });

    EXPECT_TRUE(qv::test::waitUntil([&] {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        return done.load();
    }));
    waiter.join();
    std::signal(SIGUSR1, previous);
}

TEST_F(Request, FailsWithoutAConnection)
{
    context->shutdown();
    EXPECT_THAT([&] { ping(patiently, relaunch.AsStdFunction()).get(); },
                Fails<CommunicationException>("ZMQMessenger::receive(): ZMQ ERROR: Context was terminated"));

    factory = [](zmq::context_t&) { return nullptr; };
    EXPECT_THAT([&] { ping(patiently).get(); },
                Fails<CommunicationException>("ZMQMessenger::request() invalid connection"));
}

} // namespace
} // namespace dravo::test
