/*
 * Builds the log-in and feature toggle objects and wires them together through their constructors.
 * The cloud and the daemon each have a model and a log-in, which `logInConnector` receives
 * together. Members are constructed in the order of their declaration and destroyed in reverse, so
 * each one has to stand below those that its initializer names.
 */
#pragma once

#include "client/cloud/login/ApiLogIn.h"
#include "client/cloud/login/AutoLogInConnector.h"
#include "client/cloud/login/DravoLogIn.h"
#include "client/cloud/login/DravoLogInApplication.h"
#include "client/cloud/login/LogInConnector.h"
#include "client/cloud/login/LogInModel.h"
#include "client/cloud/login/RememberLastLoggedInUsernameConnector.h"
#include "client/cloud/toggles/FeatureTogglesConfiguration.h"
#include "client/cloud/toggles/FeatureTogglesConfigurationPersistor.h"
#include "client/cloud/toggles/HalvexApiRemoteFeatureTogglesConnector.h"
#include "client/shell/services/CoreServices.h"
#include "client/viewmodels/account/CountryLanguageList.h"
#include "client/viewmodels/toggles/FeatureTogglesConnector.h"
#include "dravosdk/Application.h"

namespace qv::cloud::client {

/// Signing in to the cloud and the daemon, and the feature toggles that come with it.
struct AccountServices
{
    AccountServices(CoreServices& core, LogInModel& cloudModel);

    QObjectList workerObjects();

    // Both are only referred to, and must outlive this struct.
    CoreServices& core;
    LogInModel& cloudModel;

    ApiLogIn cloudLogIn{core.api};

    LogInModel daemonModel;
    ::dravo::Application daemon{true};
    // Refers to `daemon` and is itself handed to `daemonLogIn` and `autoLogInConnector`, so it
    // belongs between them.
    DravoLogInApplication daemonAdapter{daemon};
    DravoLogIn daemonLogIn{daemonAdapter};

    LogInConnector logInConnector{cloudModel, cloudLogIn, daemonModel, daemonLogIn};
    AutoLogInConnector autoLogInConnector{cloudLogIn, core.selfUpdateCheck, daemonAdapter};
    RememberLastLoggedInUsernameConnector usernameConnector{core.configuration, cloudLogIn};
    CountryLanguageList countriesAndLanguages;

    // Declared ahead of the persistor and the connectors, which have to be gone before it is.
    FeatureTogglesConfiguration toggles;
    FeatureTogglesConfigurationPersistor togglesPersistor{core.settings};
    FeatureTogglesConnector togglesConnector{toggles, togglesPersistor};
    HalvexApiRemoteFeatureTogglesConnector remoteTogglesConnector{toggles, core.api, cloudModel};
};

} // namespace qv::cloud::client
