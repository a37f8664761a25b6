#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "uret/application/tracking/InstallationEvents.h"

#include <boost/uuid/uuid.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace qv::cloud::client {

/// What the usage events of one deployment attempt have in common, shared by pointer among everything that takes part.
/// It has no lock: each field has one writer, and its readers learn of the step through a queued signal.
struct EventContext
{
    boost::uuids::uuid installationId{};
    commons::UPID upid{};
    /// Written by the installer queue, just before the installer starts.
    std::chrono::system_clock::time_point installationStartTime{};
    /// Written by the download, at each start.
    std::chrono::system_clock::time_point downloadStartTime{};
    tracking::installation::InstallationType installationType{};
    tracking::installation::InstallationTrigger trigger{};
    tracking::installation::InstallationSource source{};
    tracking::installation::ProductType productType{};
    /// Set by the download, the first time that it is paused.
    bool wasPaused = false;
    /// Only meaningful for a content library that the user points out.
    tracking::installation::LocateType locateType{};
};

/// A new random id (a version-4 UUID) for one attempt.
[[nodiscard]] boost::uuids::uuid generateInstallationID();

[[nodiscard]] tracking::installation::InstallationAttemptEvent
makeInstallationAttemptEvent(EventContext const& context, std::string productName,
                             commons::VersionNumber const& version, bool isFirstInstallation, bool isBatch);

/// The record of a download that ends now; without a failure reason it has succeeded.
[[nodiscard]] tracking::installation::DownloadEndedEvent
makeDownloadEndedEvent(EventContext const& context, tracking::installation::FailureReason failureReason,
                       std::uint64_t fileSize, std::uint64_t remainingBytes);

/// The record of an installation that ends now; without a failure reason it has succeeded.
[[nodiscard]] tracking::installation::InstallationEndedEvent
makeInstallationEndedEvent(EventContext const& context, tracking::installation::FailureReason failureReason);

} // namespace qv::cloud::client
