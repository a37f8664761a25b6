#pragma once

#include "client/shell/window/UnconnectedMainWindow.h"

#include <memory>

namespace qv::cloud::client {

class GlobalRefresh;
class HalvexApi;
class Internationalization;
class WelcomePopupModel;
struct Services;

/// The window with every view model tied to its services. Lives on the GUI thread.
class MainWindow final : public UnconnectedMainWindow
{
public:
    /// All three have to outlive the window; the scene fetches its pictures through `pictures`.
    MainWindow(ViewModels& viewModels, Services& services, QQmlNetworkAccessManagerFactory& pictures);
    ~MainWindow() override;

private:
    struct Connectors;

    void wireAccountCreation(HalvexApi& api, WelcomePopupModel& welcomePopup);
    void wireGlobalRefresh(GlobalRefresh& refresh);
    void wireLanguageChange(Internationalization& internationalization);

    std::unique_ptr<Connectors> m_connectors;
};

} // namespace qv::cloud::client
