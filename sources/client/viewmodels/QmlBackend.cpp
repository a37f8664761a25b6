/*
 * Forms the border between the view models and QML. `registerQmlTypes` makes enumerators known by
 * name, and `fillBackend` puts a pointer to each published view model into the map that the window
 * offers as `backend`. Names and keys are plain text on both sides, so a renamed one still
 * compiles here and fails only when QML looks it up.
 */
#include "client/viewmodels/QmlBackend.h"

#include "client/viewmodels/ViewModels.h"

#include <QQmlEngine>
#include <QQmlPropertyMap>

namespace qv::cloud::client {

namespace {

// QML files import these modules by exactly this text. Only `DownloadListModel` belongs to the
// first one.
constexpr char const* listTypes = "OrvaneTypes";
constexpr char const* viewModelTypes = "com.velmora.client.Types";

// Registers `Type` in version 1.0 of the module so that QML can read its enumerators but not
// create an object. An attempt to do so fails with `reason` as the message.
template <typename Type>
void registerEnumerations(char const* module, char const* name, char const* reason)
{
    qmlRegisterUncreatableType<Type>(module, 1, 0, name, QString::fromLatin1(reason));
}

} // namespace

void registerQmlTypes()
{
    registerEnumerations<DownloadListModel>(listTypes, "DownloadListModel",
                                            "DownloadListModel: Only there for providing the enums.");
    // The one type whose QML name differs from its class: QML finds the enumerators of
    // `PreferencesViewModel` under `ListViewStyle`.
    registerEnumerations<PreferencesViewModel>(viewModelTypes, "ListViewStyle",
                                               "PreferencesViewModel: Only there for the ListViewStyle enum");
    registerEnumerations<ClientState>(viewModelTypes, "ClientState",
                                      "ClientState: Only there for providing the AuthenticationState enum.");
    registerEnumerations<LogInViewModel>(viewModelTypes, "LogInViewModel",
                                         "LogInViewModel: Only there for providing the State enum.");
    registerEnumerations<AccountCreationViewModel>(
        viewModelTypes, "AccountCreationViewModel",
        "AccountCreationViewModel: Only there for providing the State enum.");
    registerEnumerations<ErrorWarningViewModel>(viewModelTypes, "ErrorWarningViewModel",
                                                "ErrorWarningViewModel: Only there for providing the Severity enum.");
    registerEnumerations<StartupErrorViewModel>(viewModelTypes, "StartupErrorViewModel",
                                                "StartupErrorViewModel: Only there for providing the ErrorType enum.");
    registerEnumerations<ChangelogViewModel>(viewModelTypes, "ChangelogViewModel",
                                             "ChangelogViewModel: Only there for providing the State enum.");
    registerEnumerations<ContentInstallationViewModel>(
        viewModelTypes, "ContentInstallationViewModel",
        "ContentInstallationViewModel: Only there for providing the LocationValidity enum.");
    registerEnumerations<ProductBatchRelocationViewModel>(
        viewModelTypes, "ProductBatchRelocationViewModel",
        "ProductBatchRelocationViewModel: Only there for providing the State enum.");

    // Making the classes known to QML is a separate matter from registering their enumerations as
    // meta types, which lets Qt carry the values in a `QVariant` or a queued call.
    qRegisterMetaType<LogInViewModel::AuthenticationState>();
    qRegisterMetaType<AccountCreationViewModel::State>();
    // Under the name that the slot `setError` spells, for a call from QML.
    qRegisterMetaType<StartupErrorViewModel::ErrorType>("ErrorType");
}

void fillBackend(QQmlPropertyMap& backend, ViewModels& viewModels)
{
    // Stores the address with its static pointer type and copies nothing. The map does not own the
    // object, so a view model that dies first leaves a dangling pointer behind.
    auto const publish = [&backend](char const* key, auto& viewModel) {
        backend.insert(QString::fromLatin1(key), QVariant::fromValue(&viewModel));
    };
    publish("startupError", viewModels.startupError);
    publish("accountCreation", viewModels.accountCreation);
    publish("downloader", viewModels.downloader);
    publish("login", viewModels.login);
    publish("preferences", viewModels.preferences);
    publish("featureToggles", viewModels.featureToggles);
    publish("i18n", viewModels.i18n);
    publish("applicationState", viewModels.applicationState);
    // The three `...Model` keys for products lead to the filter models; the lists beneath them are
    // not published.
    publish("updatesModel", viewModels.updatesModel);
    publish("fullProductsModel", viewModels.fullProductsModel);
    publish("updatesScan", viewModels.updatesScan);
    publish("fullProductsScan", viewModels.fullProductsScan);
    publish("installedProductsScan", viewModels.installedProductsScan);
    publish("installedProductsModel", viewModels.installedProductsModel);
    publish("about", viewModels.about);
    publish("selfUpdate", viewModels.selfUpdate);
    publish("errorWarningModel", viewModels.errorWarningModel);
    publish("deployableProductsCheck", viewModels.deployableProductsCheck);
    publish("usageLog", viewModels.usageLog);
    publish("contentInstallation", viewModels.contentInstallation);
    publish("changelog", viewModels.changelog);
    publish("productRelocation", viewModels.productRelocation);
    publish("productBatchRelocation", viewModels.productBatchRelocation);
    publish("welcomePopup", viewModels.welcomePopup);
    publish("runningMode", viewModels.runningMode);
}

} // namespace qv::cloud::client
