#pragma once

#include "client/shell/automation/Keywords.h"
#include "robot/server.h"

#include <QTimer>

#include <memory>

class QQuickView;

namespace qv::cloud::client {

/// Lets a test runner reach the window, sign in and out, and quit. Keywords run on the GUI thread, from its event loop.
class RobotXmlRpcServer
{
public:
    virtual ~RobotXmlRpcServer() = default;

    void bind(LogInViewModel& viewModel);

    /// Makes keywords of the view models and of the scene's named objects. Screens and dialogs that the scene would
    /// make when first shown are made now, so that the first list of keywords holds theirs; objects that the scene
    /// makes later get no keywords.
    void bind(QQuickView const& view, QQmlPropertyMap const& viewModels);

    /// Opens port 8270 on every address, without a login.
    /// @throws std::runtime_error when the port is taken.
    void listen();

protected:
    robot::server& server() { return m_server; }

private:
    void bindQmlObjects(QQuickView const& view);

    robot::server m_server;
    std::unique_ptr<Keywords> m_keywords;
    QTimer m_timer;
};

} // namespace qv::cloud::client
