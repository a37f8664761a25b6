#pragma once

#include "client/common/Configuration.h"
#include "standins/cloud/Cloud.h"

namespace qv::test {

/// Sends the cloud calls that start from now on to the stand-in.
inline void pointAtCloud(cloud::client::Configuration& configuration, standins::cloud::Cloud const& standIn)
{
    configuration.setApiScheme(QString::fromLatin1(standins::cloud::Cloud::scheme));
    configuration.setApiHost(QString::fromLatin1(standins::cloud::Cloud::host));
    configuration.setApiPort(standIn.port());
    configuration.setApiAppToken(QString::fromStdString(standIn.appToken()));
}

} // namespace qv::test
