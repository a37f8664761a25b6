#include "client/shell/automation/RobotXmlRpcServer.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>

namespace qv::cloud::client {
namespace {

constexpr int port = 8270;
constexpr std::chrono::milliseconds pollingInterval{100};
constexpr std::chrono::milliseconds servingTime{50};
// The property by which the scene's loaders are told to make what they would otherwise make when it is first shown.
constexpr char onDemandNeeded[] = "needed";

/// A runner lists the keywords once, as it imports the library, and calls no keyword that it has not seen then. So
/// every screen and dialog is made now, those inside another too, as the scene would make them when first shown.
void makeWhatIsMadeOnDemand(QObject& root)
{
    for (auto madeMore = true; madeMore;) {
        madeMore = false;
        for (auto* const object : root.findChildren<QObject*>()) {
            if (auto const needed = object->property(onDemandNeeded); needed.isValid() && !needed.toBool()) {
                object->setProperty(onDemandNeeded, true);
                madeMore = true;
            }
        }
    }
}

} // namespace

void RobotXmlRpcServer::bind(LogInViewModel& viewModel)
{
    m_keywords = std::make_unique<Keywords>(viewModel);

    m_server.make_keyword().name("stop_remote_server").doc("Quits the application").bind([] {
        QCoreApplication::quit();
    });
    m_server.make_keyword()
        .name("login_user_to_api")
        .doc("Logs in the given user")
        .bind([this](std::string const& username, std::string const& password) {
            m_keywords->loginUser(QString::fromStdString(username), QString::fromStdString(password));
        });
    m_server.make_keyword().name("logout_user_from_api").doc("Log outs the currently logged in user").bind([this] {
        Q_EMIT m_keywords->logout();
    });
}

void RobotXmlRpcServer::bind(QQuickView const& view, QQmlPropertyMap const& viewModels)
{
    m_server.bind(viewModels);
    if (auto* const root = view.rootObject()) {
        makeWhatIsMadeOnDemand(*root);
    }
    bindQmlObjects(view);
}

void RobotXmlRpcServer::listen()
{
    m_server.start(port);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_server.process(servingTime); });
    m_timer.start(pollingInterval);
}

void RobotXmlRpcServer::bindQmlObjects(QQuickView const& view)
{
    QObject* const root = view.rootObject();
    if (!root) {
        return;
    }

    for (auto* const object : QObjectList{root} + root->findChildren<QObject*>()) {
        if (!object->objectName().isEmpty()) {
            m_server.bind(object->objectName(), object);
        }
    }
}

} // namespace qv::cloud::client
