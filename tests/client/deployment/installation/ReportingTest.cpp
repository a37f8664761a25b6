#include "client/deployment/notification/PortavoRpcNotificationServerConnector.h"
#include "client/deployment/notification/RealPortavoRpcNotificationServer.h"
#include "client/deployment/telemetry/DeploymentTelemetry.h"
#include "client/deployment/telemetry/InstallerTelemetry.h"
#include "tests/client/deployment/MockEventLogger.h"
#include "tests/client/deployment/installation/Jobs.h"
#include "tests/support/Wait.h"
#include "tests/support/client/MockContentInstallation.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Printers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zmq_addon.hpp>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
// A peak measured here is of what the program held at once. The address sanitizer keeps what was freed for a while, to
// catch a later use of it, and would so count much of what was ever allocated, the more the longer a test waits on a
// loaded machine; a megabyte of it still catches a use soon after the free.
extern "C" char const* __asan_default_options()
{
    return "quarantine_size_mb=1";
}
#endif

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace tracking::installation;

constexpr std::uint16_t notificationPort = 7865;

/// Another application that listens for installations.
class Subscriber
{
public:
    using Message = std::vector<std::string>;

    /// Returns once the server knows of the subscription, before which it drops what it publishes.
    explicit Subscriber(PortavoRpcNotificationServer& server)
    {
        m_socket.set(zmq::sockopt::subscribe, "productInstallationDone");
        m_socket.connect("tcp://127.0.0.1:" + std::to_string(notificationPort));
        EXPECT_TRUE(test::waitUntil([&] {
            server.productInstallationDone(probe);
            return !poll().empty();
        }));
    }

    Message next()
    {
        Message message;
        EXPECT_TRUE(test::waitUntil([&] {
            message = poll();
            return !message.empty() && message.back() != toString(probe);
        }));
        return message;
    }

private:
    static constexpr commons::UPID probe{};

    Message poll()
    {
        zmq::multipart_t frames;
        frames.recv(m_socket, ZMQ_DONTWAIT);
        Message message;
        while (!frames.empty()) {
            message.push_back(frames.popstr());
        }
        return message;
    }

    zmq::context_t m_context;
    zmq::socket_t m_socket{m_context, zmq::socket_type::sub};
};

TEST(Notification, AnnouncesEachSuccessOfBothSourcesAndNoFailure)
{
    RealPortavoRpcNotificationServer server;
    RealPortavoRpcNotificationServer withoutThePort;
    MockContentInstallation content;
    test::MockInstallerManager queue;
    PortavoRpcNotificationServerConnector const connector(server, content, queue);
    Subscriber subscriber(server);
    auto const tool = test::job("Tool");
    auto const library = test::job("Library");

    withoutThePort.productInstallationDone(library.upid);
    Q_EMIT queue.failed(library, {});
    Q_EMIT queue.succeeded(tool, true);
    Q_EMIT content.failed(tool, {});
    Q_EMIT content.succeeded(library);

    EXPECT_THAT(subscriber.next(), ElementsAre("productInstallationDone", toString(tool.upid)));
    EXPECT_THAT(subscriber.next(), ElementsAre("productInstallationDone", toString(library.upid)));
}

/// A local user who subscribes as it likes. It speaks ZeroMQ's wire protocol (version 3.0, without security) itself,
/// so that nothing on this side of the connection holds or checks what it sends.
class RawSubscriber
{
public:
    static constexpr std::uint64_t oversizedFrame = 4 * 1024 * 1024;

    RawSubscriber()
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in const address{
            .sin_family = AF_INET, .sin_port = htons(notificationPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(::connect(m_socket, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
        timeval const patience{.tv_sec = test::deadline.count(), .tv_usec = 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        using namespace std::string_literals;
        std::string greeting(64, '\0');
        greeting.replace(0, 16, "\xff\0\0\0\0\0\0\0\0\x7f\x03\0NULL"s);
        auto const ready = "\x05READY\x0bSocket-Type\0\0\0\x03SUB"s;
        EXPECT_TRUE(send(greeting + command + static_cast<char>(ready.size()) + ready));
        // The server reads a frame sent before its own greeting and READY command as a broken handshake.
        auto const serversReady = receive(greeting.size() + 2);
        EXPECT_TRUE(serversReady.size() == greeting.size() + 2
                    && receive(static_cast<unsigned char>(serversReady.back())).size()
                           == static_cast<unsigned char>(serversReady.back()));
    }

    ~RawSubscriber() { ::close(m_socket); }

    RawSubscriber(RawSubscriber const&) = delete;
    RawSubscriber& operator=(RawSubscriber const&) = delete;

    /// Sends one subscription frame of `oversizedFrame` bytes a piece at a time for as long as the server takes it,
    /// and says whether the server then hung up rather than wait for more.
    bool isDroppedAfterAnOversizedSubscription()
    {
        auto head = std::string{longFrame};
        for (int shift = 56; shift >= 0; shift -= 8) {
            head += static_cast<char>((oversizedFrame >> shift) & 0xff);
        }
        send(head + subscribe);

        // Sent from one buffer, so that the pieces count nothing against the peak.
        std::string const piece(64 * 1024, 'x');
        for (std::uint64_t left = oversizedFrame - 1; left > 0;) {
            auto const size = std::min<std::uint64_t>(left, piece.size());
            if (!send(std::string_view(piece).substr(0, size))) {
                break;
            }
            left -= size;
        }

        // The server's own greeting comes first, and after it nothing but the end of the connection.
        char byte = 0;
        ssize_t received = 0;
        while ((received = ::recv(m_socket, &byte, 1, 0)) > 0) {
        }
        return received == 0 || errno == ECONNRESET;
    }

private:
    static constexpr char longFrame = 0x02;
    static constexpr char command = 0x04;
    static constexpr char subscribe = 0x01;

    std::string receive(std::size_t count) const
    {
        std::string bytes(count, '\0');
        std::size_t received = 0;
        for (ssize_t part = 1; received < count && part > 0; received += part) {
            part = std::max<ssize_t>(::recv(m_socket, bytes.data() + received, count - received, 0), 0);
        }
        bytes.resize(received);
        return bytes;
    }

    bool send(std::string_view bytes) const
    {
        return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    int const m_socket;
};

/// The most that this process has held at once.
std::uint64_t peakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

TEST(Notification, DropsASubscriberThatSendsMoreThanASubscriptionAndServesTheOthers)
{
    RealPortavoRpcNotificationServer server;
    Subscriber subscriber(server);
    auto const tool = test::job("Tool");
    auto const peakBefore = peakResidentBytes();

    RawSubscriber oversized;
    EXPECT_TRUE(oversized.isDroppedAfterAnOversizedSubscription());
    // The publisher takes in what its subscribers sent only as it publishes.
    server.productInstallationDone(tool.upid);

    EXPECT_THAT(subscriber.next(), ElementsAre("productInstallationDone", toString(tool.upid)));
    EXPECT_LT(peakResidentBytes() - peakBefore, RawSubscriber::oversizedFrame);
}

TEST(InstallerTelemetry, DescribesTheJobBeforeEachStep)
{
    using Event = Telemetry::InstallationEvent;
    using State = InstallationEventLogger::State;
    constexpr auto initial = Event::InstallationType::InitialInstallation;
    StrictMock<test::MockEventLogger<InstallationEventLogger>> logger;
    test::MockInstallerManager queue;
    MockContentInstallation content;
    InstallerTelemetry<InstallerManager> const queueTelemetry(queue, logger);
    InstallerTelemetry<ContentInstallation> const contentTelemetry(content, logger);
    auto tool = test::job("Tool 2.0.1");
    auto library = test::job("Library 2.0");
    library.type = ProductDownload::Content;
    library.hasLocalInstallMedia = true;

    InSequence const inOrder;
    auto const expect = [&](QString const& name, Event::InstallerType type, Event::InstallationType kind,
                            Event::Source source, State state, QString const& reason = {}) {
        EXPECT_CALL(logger, update(name, QString("2.0.1"), 1000, type, kind, source));
        EXPECT_CALL(logger, log(state, reason));
    };

    expect("Tool", Event::InstallerType::FullProduct, initial, Event::Source::HalvexApi, State::Enqueued);
    Q_EMIT queue.enqueued(tool);

    tool.type = ProductDownload::Update;
    expect("Tool", Event::InstallerType::Update, initial, Event::Source::HalvexApi, State::Started);
    Q_EMIT queue.started(tool);

    expect("Tool", Event::InstallerType::Update, Event::InstallationType::ReInstallation, Event::Source::HalvexApi,
           State::Succeeded);
    Q_EMIT queue.succeeded(tool, true);

    expect("Tool", Event::InstallerType::Update, initial, Event::Source::HalvexApi, State::Failed, "log %2 - detail");
    Q_EMIT queue.failed(tool, makeError("user", "log %2", "detail"));

    expect("Library 2.0", Event::InstallerType::Content, initial, Event::Source::InstallMedia, State::Failed, "log");
    Q_EMIT content.failed(library, makeError("user", "log"));
}

TEST(DeploymentTelemetry, AnAttemptCarriesTheProductsTypeAndAnIdOfItsOwn)
{
    using namespace QV::PA;
    NiceMock<MockEasyPAL> pal;
    test::MockInstallerManager queue;
    auto const upid = test::job("Tool").upid;
    auto const contextFor = [&](eProductType type, eError result, ProductDownload::eType downloadType) {
        ON_CALL(pal, getProductType(upid, _)).WillByDefault(DoAll(SetArgReferee<1>(type), Return(result)));
        return createInstallationContext(pal, upid, downloadType, InstallationTrigger::System,
                                         InstallationSource::InstallMedia);
    };
    auto const update = contextFor(eProductTypePlugin, ERROR_NO_ERROR, ProductDownload::Update);
    auto const player = contextFor(eProductTypeApplication, ERROR_NO_ERROR, ProductDownload::Player);
    auto const unknown = contextFor(eProductTypePlugin, ERROR_PRODUCT_NOT_FOUND, ProductDownload::FullProduct);

    EXPECT_EQ(player->productType, ProductType::Application);
    EXPECT_EQ(player->installationType, InstallationType::Installation);
    EXPECT_EQ(player->source, InstallationSource::InstallMedia);
    EXPECT_EQ(unknown->productType, ProductType::Content);
    EXPECT_NE(player->installationId, update->installationId);

    std::vector<InstallationAttemptEvent> events;
    ON_CALL(pal, getProductName(upid, _)).WillByDefault(answer("Tool"));
    EXPECT_CALL(queue, neverInstalledBefore).WillOnce(Return(true));
    trackInstallationAttempt(
        pal, queue, [&](auto const& event) { events.push_back(event); }, *update, {1, 2, 3}, false);

    EXPECT_THAT(events, ElementsAre(FieldsAre("Tool", commons::VersionNumber{1, 2, 3}, ProductType::Plugin,
                                              InstallationType::Update, InstallationTrigger::System, true, false,
                                              update->installationId)));
}

} // namespace
} // namespace qv::cloud::client
