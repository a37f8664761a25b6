/*
 * Publishes events from a test daemon and checks which callbacks they reach, in what order and
 * with what arguments. Callbacks run on the client's event thread, so what they record is shared
 * with the test thread under a mutex, and the tests wait for a number of calls before they
 * compare. Publishing has to wait until the client has subscribed, since a publisher drops
 * messages that have no subscriber. Further tests cover callbacks that replace themselves, events
 * that cannot be delivered and a daemon that ends early.
 */
#include "dravosdk/Application.h"

#include "tests/dravosdk/DaemonSupport.h"
#include "tests/support/Wait.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>

namespace dravo::test {
namespace {

using testing::ElementsAre;

class Events : public testing::Test
{
protected:
    void SetUp() override
    {
        // The client subscribes in the background. Without this wait the first events could be
        // published to nobody and be lost.
        ASSERT_TRUE(qv::test::waitUntil(
            [this] { return daemon.hasSubscriber("INSTALLATION") && daemon.hasSubscriber("STATUS"); }));
    }

    /// A callback of any kind that records its name and its arguments as one line.
    auto record(std::string const& name)
    {
        // The name is captured by value because the callback outlives this call. One generic
        // lambda fits all callback signatures, whatever the number and types of their arguments.
        return [this, name](auto const&... arguments) {
            std::ostringstream line;
            line << name;
            (print(line, arguments), ...);
            // The line is built first, and the lock covers only the shared list.
            std::scoped_lock const lock(m_mutex);
            m_calls.push_back(line.str());
        };
    }

    /// The recorded lines, once there are that many.
    std::vector<std::string> calls(std::size_t count)
    {
        // On a timeout this records a failure and still returns what has arrived, so the
        // comparison that follows shows what is there.
        EXPECT_TRUE(qv::test::waitUntil([&] {
            std::scoped_lock const lock(m_mutex);
            return m_calls.size() >= count;
        }));
        // The lock inside the condition is released after each look, so copying the list needs its
        // own. The result may hold more lines than the count, which lets a comparison reveal
        // surplus calls.
        std::scoped_lock const lock(m_mutex);
        return m_calls;
    }

    void publish(std::string const& event) { daemon.publish("INSTALLATION", envelope(event)); }

private:
    template <typename Value>
    static void print(std::ostream& line, Value const& value)
    {
        // A scoped enumeration has no stream output, so its number is printed, as in "status 2".
        if constexpr (std::is_enum_v<Value>) {
            line << ' ' << static_cast<int>(value);
        } else {
            line << ' ' << value;
        }
    }

    std::mutex m_mutex;
    std::vector<std::string> m_calls;

protected:
    // Last, so that the event thread has ended before the record of its calls goes.
    Daemon daemon;
    // Destroyed before the daemon, which is declared above it.
    Application client{false};
};

TEST_F(Events, EachKindReachesItsCallbackInOrder)
{
    client.registerDownloadEnqueuedCallback(record("enqueued"));
    client.registerDownloadStartedCallback(record("downloading"));
    client.registerDownloadProgressCallback(record("progress"));
    client.registerDownloadSuccessCallback(record("downloaded"));
    client.registerDownloadFailureCallback(record("not downloaded"));
    client.registerInstallationStartedCallback(record("installing"));
    client.registerInstallationSuccessCallback(record("installed"));
    client.registerInstallationFailureCallback(record("not installed"));
    client.registerPreDownloadCheckFailureCallback(record("check"));
    client.registerDaemonStatusCallback(record("status"));
    client.registerUninstallStartedCallback(record("removing"));
    client.registerUninstallSucceededCallback(record("removed"));
    client.registerUninstallFailedCallback(record("not removed"));

    std::vector<std::string> expected;
    // Unknown numbers do not stop an event: result 7 arrives as 7, result 8 as 0, and status type
    // 7 as 2, the same as a heartbeat. Other events pass their fields on in the order of the
    // callback's parameters.
    for (auto const& [event, call] : std::vector<std::pair<char const*, char const*>>{
             {"download_enqueued_event { deployment_id: 'd' upid: 'p' }", "enqueued d p"},
             {"download_started_event { deployment_id: 'd' upid: 'p' }", "downloading d p"},
             {"download_progressed_event { deployment_id: 'd' upid: 'p' progress: 42.5 }", "progress d p 42.5"},
             {"download_succeeded_event { deployment_id: 'd' upid: 'p' }", "downloaded d p"},
             {"download_failed_event { deployment_id: 'd' upid: 'p' error_msg: 'why' }", "not downloaded d p why"},
             {"installation_started_event { deployment_id: 'd' upid: 'p' }", "installing d p"},
             {"installation_succeeded_event { deployment_id: 'd' upid: 'p' }", "installed d p"},
             {"installation_failed_event { deployment_id: 'd' upid: 'p' error_msg: 'why' }", "not installed d p why"},
             {"pre_download_checks_failed_event { deployment_id: 'd' upid: 'p' result: 7 error_msg: 'why' }",
              "check d p 7 why"},
             {"pre_download_checks_failed_event { deployment_id: 'd' upid: 'p' result: 8 error_msg: 'why' }",
              "check d p 0 why"},
             {"daemon_status_event { type: startup_started }", "status 0"},
             {"daemon_status_event { type: startup_ended }", "status 1"},
             {"daemon_status_event { type: heartbeat }", "status 2"},
             {"daemon_status_event { type: 7 }", "status 2"},
             {"uninstall_started_event { upid: 'p' }", "removing p"},
             {"uninstall_succeeded_event { upid: 'p' }", "removed p"},
             {"uninstall_failed_event { upid: 'p' message: 'why' }", "not removed p why"},
         }) {
        publish(event);
        expected.emplace_back(call);
    }
    // Comparing the whole list also catches a lost, repeated or reordered call.
    EXPECT_EQ(calls(expected.size()), expected);
}

TEST_F(Events, ACallbackCanReplaceItself)
{
    // The running callback must survive its own replacement, since it uses its captured recorder
    // after registering the new one. Event 'a' is still recorded as "first a", and event 'b' goes
    // to the new callback.
    client.registerUninstallStartedCallback([this, first = record("first")](ProductId const& product) {
        client.registerUninstallStartedCallback(record("second"));
        first(product);
    });

    publish("uninstall_started_event { upid: 'a' }");
    publish("uninstall_started_event { upid: 'b' }");

    EXPECT_THAT(calls(2), ElementsAre("first a", "second b"));
}

TEST_F(Events, DeliveryGoesOnAfterEveryKindOfBadEvent)
{
    client.registerUninstallStartedCallback(record("removing"));
    client.registerPreDownloadCheckFailureCallback(record("check"));
    client.registerUninstallFailedCallback([](auto const&...) { throw Exception("The callback failed"); });
    auto const lost = envelope("uninstall_started_event { upid: 'lost' }").SerializeAsString();
    // Capturing has to begin before the first bad event, as the reports come from the event thread
    // at any time after it.
    testing::internal::CaptureStderr();

    // These pass in silence: wrong framing, a channel that we do not follow, no callback.
    daemon.publishFrames({"STATUS"});
    daemon.publishFrames({"STATUS", lost, lost});
    daemon.publishFrames({"SAMPLES", lost});
    publish("download_started_event {}");
    // These are reported.
    daemon.publishFrames({"STATUS2", lost});
    daemon.publishFrames({"STATUS", "\xff\xff"});
    publish("header { version { major: 1 } } uninstall_started_event { upid: 'lost' }");
    publish("pre_download_checks_failed_event { result: 2147483647 }");
    publish("uninstall_failed_event {}");

    // A good event goes last. Since delivery keeps the order within a channel, its arrival shows
    // that the bad STATUS messages were dealt with. It also shows that the channel does not
    // restrict the kind of event.
    daemon.publish("STATUS", envelope("uninstall_started_event { upid: 'p' }"));
    // An event marked 'lost' that got through would appear here as an extra line.
    EXPECT_THAT(calls(1), ElementsAre("removing p"));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "Subscriber::receive(): Channel is not recognized\n"
        "ZMQMessenger::deserialize(): Incoming message is corrupt.\n"
        "checkProtocolVersion(): Received message with incompatible major protocol version: 1 . Supported major version is 0\n"
        "toDravo: invalid result type.\n"
        "The callback failed\n");
}

TEST(EventsOfADaemonThatEnds, AllReachTheCallbackThoughItTakesThemOnlyOnceTheDaemonHasGone)
{
    constexpr std::size_t events = 5000;
    std::optional<Daemon> daemon(std::in_place);
    std::mutex mutex;
    std::condition_variable changed;
    bool gone = false;
    std::vector<std::string> products;
    // Declared after everything that the callback refers to, so the client ends before those
    // variables do.
    Application client(false);
    client.registerUninstallStartedCallback([&](ProductId const& product) {
        // Waiting releases the mutex, so the test thread can set the flag. Later events find it
        // already set and pass straight through.
        std::unique_lock lock(mutex);
        // The first event holds up the rest, so that the daemon's end comes while they are on their way.
        changed.wait(lock, [&] { return gone; });
        products.push_back(product.get());
        changed.notify_all();
    });
    ASSERT_TRUE(qv::test::waitUntil([&] { return daemon->hasSubscriber("INSTALLATION"); }));

    std::vector<std::string> expected;
    for (std::size_t event = 0; event < events; ++event) {
        expected.push_back("p" + std::to_string(event));
        daemon->publish("INSTALLATION", envelope("uninstall_started_event { upid: '" + expected.back() + "' }"));
    }
    // The daemon ends while the callback is still held up, so most of the 5000 events have yet to
    // be handed over.
    daemon.reset();
    {
        // Setting the flag under the mutex keeps the change from falling between the callback's
        // look at it and its sleep, where the notification would be missed.
        std::scoped_lock const lock(mutex);
        gone = true;
    }
    changed.notify_all();

    std::unique_lock lock(mutex);
    // The wait gives up the mutex, which the callback needs in order to add products.
    changed.wait_for(lock, qv::test::deadline, [&] { return products.size() == events; });
    // The size is compared first for a short message. The plain boolean comparison after it avoids
    // printing thousands of names on failure.
    EXPECT_EQ(products.size(), events);
    EXPECT_TRUE(products == expected);
}

} // namespace
} // namespace dravo::test
