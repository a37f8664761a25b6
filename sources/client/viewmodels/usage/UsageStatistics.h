#pragma once

#include "uret/application/Telemetry.h"

namespace qv::cloud::client {

class Configuration;
class UsageLogModel;

/// What the application reports about its run when it ends.
[[nodiscard]] Telemetry::UsageStatistics toUsageStatistics(UsageLogModel const& usage,
                                                           Configuration const& configuration);

} // namespace qv::cloud::client
