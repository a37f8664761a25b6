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

#include <zmq_addon.hpp>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace tracking::installation;

/// Another application that listens for installations.
class Subscriber
{
public:
    using Message = std::vector<std::string>;

    /// Returns once the server knows of the subscription, before which it drops what it publishes.
    explicit Subscriber(PortavoRpcNotificationServer& server)
    {
        m_socket.set(zmq::sockopt::subscribe, "productInstallationDone");
        m_socket.connect("tcp://127.0.0.1:7865");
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
