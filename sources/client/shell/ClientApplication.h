#pragma once

#include "client/shell/WorkerThread.h"
#include "client/shell/qml/support/ImageNetworkAccess.h"
#include "client/shell/startup/CommandLine.h"

#include <QObject>

#include <memory>

namespace qv::cloud::client {

class MainWindow;
class PVRobotXmlRpcServer;
struct Services;
struct ViewModels;

/// The running application: its services, its worker thread and its window. Lives on the GUI thread of the primary
/// instance, within the lifetime of `ProcessLibraries`.
class ClientApplication final : public QObject
{
    Q_OBJECT

public:
    enum class ReasonNotToClose
    {
        None,
        DownloadsActive,
        InstallerRunning,
    };
    Q_ENUM(ReasonNotToClose)

    /// Shows the window and sets the services going.
    /// @throws std::runtime_error when the scene does not load or the automation server's port is taken.
    explicit ClientApplication(CommandLineOptions const& options);
    ~ClientApplication() override;

    ReasonNotToClose reasonNotToClose() const;

Q_SIGNALS:
    /// Once, on the turn of the event loop after the window's first frame: the moment for work that the first frame
    /// does not need.
    void firstFrameShown();

public Q_SLOTS:
    /// Ends the event loop, or tells the user why not.
    void safeQuit();
    void raiseMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSettings();
    void createMainWindow();
    void announceFirstFrame();
    void startAutomationServer(bool withQml);
    void stopServices();

    std::unique_ptr<Services> m_services;
    std::unique_ptr<ViewModels> m_viewModels;
    /// Before the window: its engine may call on it until the engine has ended.
    ImageNetworkAccess m_pictures;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<PVRobotXmlRpcServer> m_automationServer;
    WorkerThread m_worker;
    QMetaObject::Connection m_firstFrame;
};

} // namespace qv::cloud::client
