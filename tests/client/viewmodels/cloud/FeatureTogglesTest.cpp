/*
 * Tests the option to ignore remote feature toggles and the fetching of those toggles. The option
 * is followed from the view model into the stored settings and back in a second set of objects.
 * The fetching is driven by changing the sign-in state against a mocked API.
 */
#include "client/cloud/login/LogInModel.h"
#include "client/cloud/toggles/FeatureTogglesConfiguration.h"
#include "client/cloud/toggles/FeatureTogglesConfigurationPersistor.h"
#include "client/cloud/toggles/HalvexApiRemoteFeatureTogglesConnector.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/viewmodels/toggles/FeatureTogglesConnector.h"
#include "client/viewmodels/toggles/FeatureTogglesViewModel.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;

/// The option's objects in one run of the application.
struct Option
{
    // Two of these share no objects, only what the settings have stored, so making a new one acts
    // as a restart.
    Option() { connector.connectViewModel(viewModel); }

    ApplicationSettings settings;
    FeatureTogglesConfiguration configuration;
    FeatureTogglesConfigurationPersistor persistor{settings};
    FeatureTogglesConnector connector{configuration, persistor};
    FeatureTogglesViewModel viewModel;
};

TEST(FeatureToggles, TheOptionIsStoredOnlyWhenItChangesAndOutlivesTheRun)
{
    {
        // The block destroys this run before the next one is made, so the value read at the end
        // can come only from storage.
        Option option;
        test::SignalLog log{option.viewModel};
        // False is already the value, so saving it must not write a key.
        option.viewModel.save(false);
        EXPECT_TRUE(option.settings.allKeys().isEmpty());

        option.viewModel.save(true);
        option.viewModel.save(true);
        // The log has run since before the first save, so three saves give one signal: only the
        // step from false to true counts.
        EXPECT_THAT(log.take(), testing::Contains("ignoreRemoteFeatureTogglesChanged").Times(1));
        EXPECT_THAT(option.settings.allKeys(), ElementsAre("e81f4d0c27a93b65f0d8c14e7a2b96d3c5f08e17"));
    }
    EXPECT_TRUE(Option{}.viewModel.ignoreRemoteFeatureToggles());
}

TEST(FeatureToggles, AreFetchedAfterEverySignInWhateverTheOptionSays)
{
    using enum LogInModel::AuthenticationState;
    test::MockedHalvexApi cloud;
    LogInModel logIn;
    FeatureTogglesConfiguration configuration;
    configuration.setIgnoreRemoteFeatureToggles(true);
    HalvexApiRemoteFeatureTogglesConnector const connector{configuration, cloud.api, logIn};

    // A sign-in that fails comes first, apart from the two fetches counted below.
    for (auto const state : {authenticating, notAuthenticated}) {
        logIn.setAuthenticationState(state);
    }

    // Of the five states, the second and the fifth enter `authenticated` and fetch. The third
    // repeats the state and must not.
    EXPECT_CALL(cloud.calls, startFeatureTogglesRetrieval).Times(2);
    for (auto const state : {authenticating, authenticated, authenticated, notAuthenticated, authenticated}) {
        logIn.setAuthenticationState(state);
    }
}

} // namespace
} // namespace qv::cloud::client
