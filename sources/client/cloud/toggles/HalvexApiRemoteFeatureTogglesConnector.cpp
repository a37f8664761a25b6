#include "client/cloud/toggles/HalvexApiRemoteFeatureTogglesConnector.h"

#include "client/cloud/login/LogInModel.h"

namespace qv::cloud::client {

HalvexApiRemoteFeatureTogglesConnector::HalvexApiRemoteFeatureTogglesConnector(
    FeatureTogglesConfiguration& /*configuration*/, HalvexApi& api, LogInModel& cloudLogInModel)
{
    auto const retrieveAfterSignIn = [&api](LogInModel::AuthenticationState state) {
        if (state == LogInModel::AuthenticationState::authenticated) {
            api.implementation().startFeatureTogglesRetrieval();
        }
    };
    connect(&cloudLogInModel, &LogInModel::authenticationStateChanged, &cloudLogInModel, retrieveAfterSignIn,
            Qt::DirectConnection);
    connect(&api, &HalvexApi::featureTogglesRetrievalResult, this,
            &HalvexApiRemoteFeatureTogglesConnector::onRemoteFeatureTogglesReceived);
}

void HalvexApiRemoteFeatureTogglesConnector::onRemoteFeatureTogglesReceived(
    HalvexApi::FeatureToggles const& /*toggles*/)
{
    // No feature of this release is behind a toggle.
}

} // namespace qv::cloud::client
