/*
 * Gathers the view models in one object, which the window, the connectors and `fillBackend` share
 * by reference. It owns the view models themselves but only borrows the three download lists.
 * Since QML and the connectors hold on to the addresses of members, the object has to stay in
 * place while a window uses it; its reference and QObject members rule out a copy anyway.
 */
#pragma once

#include "client/productlists/DownloadListFilterModel.h"
#include "client/productlists/DownloadListModel.h"
#include "client/viewmodels/account/AccountCreationViewModel.h"
#include "client/viewmodels/account/WelcomePopupViewModel.h"
#include "client/viewmodels/application/AboutViewModel.h"
#include "client/viewmodels/application/ClientState.h"
#include "client/viewmodels/application/I18nViewModel.h"
#include "client/viewmodels/application/RunningModeViewModel.h"
#include "client/viewmodels/changelog/ChangelogViewModel.h"
#include "client/viewmodels/content/ContentInstallationViewModel.h"
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModel.h"
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModel.h"
#include "client/viewmodels/login/LogInViewModel.h"
#include "client/viewmodels/messages/ErrorWarningViewModel.h"
#include "client/viewmodels/preferences/PreferencesViewModel.h"
#include "client/viewmodels/relocation/ProductBatchRelocationViewModel.h"
#include "client/viewmodels/relocation/ProductRelocationViewModel.h"
#include "client/viewmodels/scans/DownloadScanViewModel.h"
#include "client/viewmodels/scans/InstalledProductsScanViewModel.h"
#include "client/viewmodels/selfupdate/SelfUpdateViewModel.h"
#include "client/viewmodels/startup/StartupErrorViewModel.h"
#include "client/viewmodels/toggles/FeatureTogglesViewModel.h"
#include "client/viewmodels/usage/UsageLogViewModel.h"

namespace qv::cloud::client {

/// Everything through which the window reaches the application. No member knows a service: connectors tie them to
/// those. A member that QML sees is named like its key in `backend`. Lives on the GUI thread.
struct ViewModels
{
    /// The lists have to outlive this.
    ViewModels(DownloadListModel& updates, DownloadListModel& fullProducts, DownloadListModel& installedProducts);

    StartupErrorViewModel startupError;
    FeatureTogglesViewModel featureToggles;
    AccountCreationViewModel accountCreation;
    // Owned by the caller. `fillBackend` leaves them out, so QML sees their content only through
    // the filter models below, while C++ code such as the usage log's connector takes a list
    // directly.
    DownloadListModel& updatesList;
    DownloadListModel& fullProductsList;
    DownloadListModel& installedProductsList;
    // Built empty; the constructor's body gives each its list as the source and passes on changes
    // of the deployable count. Only `installedProductsModel` is also set to count every card.
    DownloadListFilterModel updatesModel;
    DownloadListFilterModel fullProductsModel;
    DownloadListFilterModel installedProductsModel;
    DeploymentOrchestratorViewModel downloader;
    ErrorWarningViewModel errorWarningModel;
    LogInViewModel login;
    PreferencesViewModel preferences;
    DeployableProductsAvailableViewModel deployableProductsCheck;
    I18nViewModel i18n;
    InstalledProductsScanViewModel installedProductsScan;
    AboutViewModel about;
    SelfUpdateViewModel selfUpdate;
    // Two objects of one type, told apart only by the checks that `MainWindow` connects to them.
    DownloadScanViewModel updatesScan;
    DownloadScanViewModel fullProductsScan;
    UsageLogViewModel usageLog;
    // Among other things it carries the global refresh: the trigger goes out from here, and
    // whether it runs, is allowed and when it last ran comes back.
    ClientState applicationState;
    ContentInstallationViewModel contentInstallation;
    ChangelogViewModel changelog;
    ProductRelocationViewModel productRelocation;
    ProductBatchRelocationViewModel productBatchRelocation;
    WelcomePopupViewModel welcomePopup;
    RunningModeViewModel runningMode;
};

} // namespace qv::cloud::client
