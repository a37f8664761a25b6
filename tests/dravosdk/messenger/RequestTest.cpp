#include "dravosdk/messenger/Request.h"

#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/MessageFactory.h"
#include "dravosdk/messenger/ZMQMessageRouter.h"
#include "tests/dravosdk/DaemonSupport.h"
#include "tests/dravosdk/messenger/OversizedPeer.h"
#include "tests/support/Wait.h"

#include <pthread.h>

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
        OversizedPeer const daemon{OversizedPeer::Role::Replier, declared, frames};

        EXPECT_THAT([&] { ping(1s).get(); }, Fails<TimeoutException>(timeoutText));
        EXPECT_LT(daemon.sentWhenDone(), OversizedPeer::bytesInTransit) << "refused at the head of the first frame";
    }
}

TEST_F(Request, ReachesTheDaemonAgainAfterAPeerOnItsPortSentTooLargeAFrame)
{
    {
        OversizedPeer const impostor{OversizedPeer::Role::Replier, std::uint64_t{largestIncomingFrame} + 1};
        EXPECT_THAT([&] { ping(1s).get(); }, Fails<TimeoutException>(timeoutText));
        EXPECT_LT(impostor.sentWhenDone(), OversizedPeer::bytesInTransit);
    }
    Daemon const daemon;

    EXPECT_TRUE(ping(patiently).get().has_success_response());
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
