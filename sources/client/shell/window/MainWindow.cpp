/*
 * Ties the view models to the services and then loads the scene. The constructor builds one
 * `Connectors` object, whose connectors join view models to the services they need, then adds the
 * few connections that have no connector of their own, fills the About texts and calls `setupQml`.
 * From then on a user's action leaves QML through a view model's signal and reaches a service, and
 * the result comes back to the view model. The window owns the connectors but only refers to the
 * view models and services. The connectors are destroyed before the base class takes down the
 * scene.
 */
#include "client/shell/window/MainWindow.h"

#include "client/shell/services/Services.h"
#include "client/shell/window/About.h"
#include "client/shell/window/Internationalization.h"
#include "client/viewmodels/ViewModels.h"
#include "client/viewmodels/account/WelcomePopupModel.h"
#include "client/viewmodels/account/WelcomePopupViewModelConnector.h"
#include "client/viewmodels/changelog/ChangelogConnector.h"
#include "client/viewmodels/content/ContentInstallationViewModelConnector.h"
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModelConnector.h"
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModelConnector.h"
#include "client/viewmodels/login/LogInViewModelConnector.h"
#include "client/viewmodels/messages/ErrorWarningViewModelConnector.h"
#include "client/viewmodels/preferences/PreferencesViewModelConnector.h"
#include "client/viewmodels/relocation/ProductBatchRelocationConnector.h"
#include "client/viewmodels/relocation/ProductRelocationConnector.h"
#include "client/viewmodels/scans/DownloadScanViewModelConnector.h"
#include "client/viewmodels/scans/InstalledProductsScanViewModelConnector.h"
#include "client/viewmodels/selfupdate/SelfUpdateViewModelConnector.h"
#include "client/viewmodels/startup/StartupErrorViewModelConnector.h"
#include "client/viewmodels/usage/UsageLogModelConnector.h"

namespace qv::cloud::client {

// Holds whatever has to live as long as the window's connections. The order of the members
// matters: they are built from top to bottom, and each initializer may use only what stands above
// it. They are destroyed in reverse, so `welcomePopup` goes before the `welcomePopupModel` that it
// was given.
struct MainWindow::Connectors
{
    // Clang 14 cannot make an aggregate from parentheses, as `std::make_unique` does.
    Connectors(ViewModels& view, TelemetryServices& telemetry, CoreServices& core, ProductServices& products,
               AccountServices& account, DeploymentServices& deployment, SelfUpdateServices& selfUpdate)
        : view(view)
        , telemetry(telemetry)
        , core(core)
        , products(products)
        , account(account)
        , deployment(deployment)
        , selfUpdate(selfUpdate)
    {
    }

    // The references come first because the initializers below read them. There `view` or `core`
    // means the member, not the constructor's parameter of the same name, so moving a reference
    // further down would have it read before it is bound.
    ViewModels& view;
    TelemetryServices& telemetry;
    CoreServices& core;
    ProductServices& products;
    AccountServices& account;
    DeploymentServices& deployment;
    SelfUpdateServices& selfUpdate;

    // These two are no connectors but objects that the window creates itself. The constructor of
    // `MainWindow` reaches into this struct for both, to wire the language change and the result
    // of an account creation.
    Internationalization internationalization{core.configuration};
    WelcomePopupModel welcomePopupModel{products.volumeMonitor};

    StartupErrorViewModelConnector startupError{view.startupError, core.locationCheck, core.helperCheck};
    SelfUpdateViewModelConnector selfUpdateProgress{view.selfUpdate, core.selfUpdateCheck, selfUpdate.download,
                                                    selfUpdate.sizeCheck, selfUpdate.installation};
    PreferencesViewModelConnector preferences{view.preferences, core.configuration, telemetry.sink, core.log};
    ErrorWarningViewModelConnector messages{view.errorWarningModel, core.log, account.cloudModel};
    UsageLogModelConnector usage{telemetry.usage, view.usageLog, view.updatesList};

    // Both download scans use the same connector type and share `installedScan`; they differ in
    // the checks that follow it. The updates take one, the full products three.
    DownloadScanViewModelConnector updatesScan{view.updatesScan, products.installedScan,
                                               products.installedUpdatesCheck};
    DownloadScanViewModelConnector fullProductsScan{view.fullProductsScan, products.installedScan,
                                                    products.apiOwnedCheck, products.fullProductsCheck,
                                                    products.playersCheck};
    LogInViewModelConnector login{view.login, account.cloudModel, account.cloudLogIn, account.daemonLogIn};
    DeploymentOrchestratorViewModelConnector downloader{view.downloader, deployment.orchestrator,
                                                        products.reinstallations};
    InstalledProductsScanViewModelConnector installedScan{view.installedProductsScan, products.installedScan};
    DeployableProductsAvailableViewModelConnector deployable{view.deployableProductsCheck, products.deployableCheck};
    WelcomePopupViewModelConnector welcomePopup{view.welcomePopup, welcomePopupModel};

    ChangelogConnector changelog{core.api, view.changelog};
    ContentInstallationViewModelConnector content{deployment.content, deployment.contentOrchestrator,
                                                  view.contentInstallation};
    // The single and the batch relocation drive the same service, so both connectors hear whatever
    // that service signals.
    ProductRelocationConnector relocation{view.productRelocation, deployment.relocation};
    ProductBatchRelocationConnector batchRelocation{view.productBatchRelocation, deployment.relocation};
};

// When `setupQml` throws, the constructor fails: the connectors are destroyed first, then the base
// class, whose destructor still runs because it was fully built. The caller gets the exception and
// no window.
MainWindow::MainWindow(ViewModels& viewModels, Services& services, QQmlNetworkAccessManagerFactory& pictures)
    : UnconnectedMainWindow(viewModels, pictures)
    , m_connectors(std::make_unique<Connectors>(viewModels, services.telemetry, services.core, services.products,
                                                services.account, services.deployment, services.selfUpdate))
{
    wireAccountCreation(services.core.api, m_connectors->welcomePopupModel);
    wireGlobalRefresh(services.products.globalRefresh);
    wireLanguageChange(m_connectors->internationalization);
    services.account.togglesConnector.connectViewModel(viewModels.featureToggles);
    // Connected directly, as the request to retry needs nothing translated between the view model
    // and the check.
    connect(&viewModels.startupError, &StartupErrorViewModel::retryInstallHelperTool, &services.core.helperCheck,
            &HelperToolInstallCheck::retryInstallation);
    About::setup(viewModels.about);

    // Last, so that the first frame already shows the right screen.
    setupQml();
}

// Defined here and not in the header, because `std::unique_ptr` can delete `Connectors` only where
// that type is complete.
MainWindow::~MainWindow() = default;

// One result serves two receivers: the form, which shows the errors and becomes idle again, and
// the model of the welcome popup.
void MainWindow::wireAccountCreation(HalvexApi& api, WelcomePopupModel& welcomePopup)
{
    auto* const form = &viewModels().accountCreation;
    connect(form, &AccountCreationViewModel::accountCreationTriggered, &api, &HalvexApi::startAccountCreation);
    connect(&api, &HalvexApi::createAccountResult, form, &AccountCreationViewModel::accountCreationResult);
    connect(&api, &HalvexApi::createAccountResult, &welcomePopup, &WelcomePopupModel::onAccountCreationResult);
}

void MainWindow::wireGlobalRefresh(GlobalRefresh& refresh)
{
    auto* const state = &viewModels().applicationState;
    connect(state, &ClientState::globalRefreshTriggered, &refresh, &GlobalRefresh::start);
    connect(&refresh, &GlobalRefresh::runningChanged, state, &ClientState::setGlobalRefreshRunning);
    connect(&refresh, &GlobalRefresh::allowedChanged, state, &ClientState::setGlobalRefreshEnabled);
    connect(&refresh, &GlobalRefresh::lastRefreshChanged, state, &ClientState::setLastGlobalRefreshTime);

    // The signals above tell only of later changes, so the present values are copied once by hand.
    // Without this the scene would show the defaults of `ClientState` until the refresh next
    // changed something.
    state->setGlobalRefreshEnabled(refresh.allowed());
    state->setGlobalRefreshRunning(refresh.running());
    state->setLastGlobalRefreshTime(refresh.lastRefresh());
}

// A change makes a round trip: the view model's `languageChanged` leads to `changeLanguage`, which
// swaps the translator and emits `retranslateUI`. Only then do the view model and the window's
// title ask for their texts, so neither may be connected to `languageChanged` directly.
void MainWindow::wireLanguageChange(Internationalization& internationalization)
{
    auto* const i18n = &viewModels().i18n;
    connect(i18n, &I18nViewModel::languageChanged, &internationalization, &Internationalization::changeLanguage);
    connect(&internationalization, &Internationalization::retranslateUI, i18n, &I18nViewModel::retranslateUI);
    connect(&internationalization, &Internationalization::retranslateUI, this, &MainWindow::retranslateUI);
}

} // namespace qv::cloud::client
