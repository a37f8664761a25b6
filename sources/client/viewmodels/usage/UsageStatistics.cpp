/*
 * Copies the usage counters and the configured list style into one telemetry record.
 */
#include "client/viewmodels/usage/UsageStatistics.h"

#include "client/common/Configuration.h"
#include "client/viewmodels/preferences/PreferencesViewModel.h"
#include "client/viewmodels/usage/UsageLogModel.h"

namespace qv::cloud::client {

Telemetry::UsageStatistics toUsageStatistics(UsageLogModel const& usage, Configuration const& configuration)
{
    // The counters are separate atomics read one after another, so they form no common snapshot
    // while another thread still counts.
    return {
        .installAllClickCount = usage.installAllClicks(),
        .productDetailOpenCount = usage.productDetailViewOpenings(),
        .updatesNotInstalledCount = usage.updatesNotInstalled(),
        .productViewStyle = toString(toListViewStyle(configuration.listViewStyle())),
    };
}

} // namespace qv::cloud::client
