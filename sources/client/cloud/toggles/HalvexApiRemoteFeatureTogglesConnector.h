#pragma once

#include "client/cloud/api/HalvexApi.h"

#include <QObject>

namespace qv::cloud::client {

class FeatureTogglesConfiguration;
class LogInModel;

/// Fetches the cloud's feature toggles after every sign-in, whatever the developer option says. May live on any thread.
class HalvexApiRemoteFeatureTogglesConnector final : public QObject
{
public:
    HalvexApiRemoteFeatureTogglesConnector(FeatureTogglesConfiguration& configuration, HalvexApi& api,
                                           LogInModel& cloudLogInModel);

private:
    void onRemoteFeatureTogglesReceived(HalvexApi::FeatureToggles const& toggles);
};

} // namespace qv::cloud::client
