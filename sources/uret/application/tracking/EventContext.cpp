/*
 * Builds the records of a deployment attempt from the shared context and what the caller knows.
 * Each record carries the context's installation id, and the two end records measure their time
 * from the start held in the context up to the moment of the call. They must therefore be made
 * right when the step ends.
 */
#include "uret/application/tracking/EventContext.h"

#include "uret/Units.h"

#include <boost/uuid/random_generator.hpp>

#include <algorithm>
#include <utility>

namespace qv::cloud::client {
namespace {

using namespace tracking::installation;
using Clock = std::chrono::system_clock;

/// A step that failed before it began took no time, nor did one during which the clock was set back.
std::uint64_t secondsSince(Clock::time_point start)
{
    auto const now = Clock::now();
    // The default time point marks a step that never began. A start after now would give a
    // negative count, which the unsigned cast would turn into a huge one.
    if (start == Clock::time_point{} || start > now) {
        return 0;
    }
    // Fractions are cut off: 2.9 seconds give 2.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now - start).count());
}

} // namespace

boost::uuids::uuid generateInstallationID()
{
    return boost::uuids::random_generator{}();
}

InstallationAttemptEvent makeInstallationAttemptEvent(EventContext const& context, std::string productName,
                                                      commons::VersionNumber const& version, bool isFirstInstallation,
                                                      bool isBatch)
{
    return {.product_name = std::move(productName),
            .product_version = version,
            .product_type = context.productType,
            .installation_type = context.installationType,
            .installation_trigger = context.trigger,
            .is_first_installation = isFirstInstallation,
            .is_batch_installation = isBatch,
            .installation_id = context.installationId};
}

// If more bytes remain than the file has, nothing counts as downloaded and the subtraction cannot
// wrap around: for a file of 100 MiB, 30 MiB remaining give 70, and 120 MiB remaining give 0.
DownloadEndedEvent makeDownloadEndedEvent(EventContext const& context, FailureReason failureReason,
                                          std::uint64_t fileSize, std::uint64_t remainingBytes)
{
    // The success is read from the reason before the reason is moved on. Designated initialisers
    // must keep the order of the members in the struct.
    return {.success = !failureReason,
            .failure_reason = std::move(failureReason),
            .time_since_download_started_seconds = secondsSince(context.downloadStartTime),
            .downloaded_data_mb = uret::toMiB(fileSize - std::min(remainingBytes, fileSize)),
            .was_paused = context.wasPaused,
            .installation_id = context.installationId};
}

InstallationEndedEvent makeInstallationEndedEvent(EventContext const& context, FailureReason failureReason)
{
    return {.installation_source = context.source,
            .success = !failureReason,
            .failure_reason = std::move(failureReason),
            .time_since_installation_started_seconds = secondsSince(context.installationStartTime),
            .installation_id = context.installationId};
}

} // namespace qv::cloud::client
