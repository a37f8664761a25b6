/*
 * Declares one record for each step of an attempt and its conversion into a usage event. An
 * operation can fill in its record as it goes, for example inside an `EventGuard`, and the
 * `toEvent` overload for the record's type makes the event. No enumeration here has an unknown
 * case, so a field that nobody sets reports the first enumerator.
 */
#pragma once

#include "libs/commons/VersionNumber.h"
#include "uret/Event.h"

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <optional>
#include <string>

/// The steps of one attempt to deploy a product, tied together by their installation id.
/// Each field is named after the event property that it fills.
namespace tracking::installation {

// The values are positions in a text table of `InstallationEvents.cpp`. They differ from
// `Telemetry`, where `HalvexApi` is 1, so one must not be cast to the other.
enum class InstallationSource
{
    HalvexApi = 0,
    InstallMedia = 1,
};

enum class InstallationTrigger
{
    User = 0,
    System = 1,
};

enum class ProductType
{
    Content = 0,
    Application = 1,
    Plugin = 2,
};

// Not the enum of the same name in `Telemetry::InstallationEvent`: there 1 is an initial
// installation, here it is an update.
enum class InstallationType
{
    Installation = 0,
    Update = 1,
    Reinstallation = 2,
};

enum class LocateType
{
    AddLibrary = 0,
    Locate = 1,
};

using FailureReason = std::optional<std::string>;

// `makeInstallationAttemptEvent` names the members in this order, as designated initialisers
// require, so a reordering has to be made in both places.
struct InstallationAttemptEvent
{
    std::string product_name;
    qv::commons::VersionNumber product_version;
    ProductType product_type = ProductType::Content;
    InstallationType installation_type = InstallationType::Installation;
    InstallationTrigger installation_trigger = InstallationTrigger::User;
    bool is_first_installation = false;
    bool is_batch_installation = false;
    boost::uuids::uuid installation_id{};
};

struct DiskSpaceCheckEvent
{
    std::uint64_t artifact_size_mb = 0;
    std::uint64_t space_requested_mb = 0;
    FailureReason failure_reason;
    // Starts as false, so a check that is abandoned before it sets this reports no success.
    bool success = false;
    boost::uuids::uuid installation_id{};
};

struct StartDownloadEvent
{
    bool success = false;
    FailureReason failure_reason;
    boost::uuids::uuid installation_id{};
};

struct DownloadEndedEvent
{
    bool success = false;
    // `makeDownloadEndedEvent` derives `success` from this, so there the two agree.
    FailureReason failure_reason;
    std::uint64_t time_since_download_started_seconds = 0;
    std::uint64_t downloaded_data_mb = 0;
    bool was_paused = false;
    boost::uuids::uuid installation_id{};
};

struct StartInstallationEvent
{
    bool success = false;
    FailureReason failure_reason;
    boost::uuids::uuid installation_id{};
};

struct InstallationEndedEvent
{
    InstallationSource installation_source = InstallationSource::HalvexApi;
    bool success = false;
    FailureReason failure_reason;
    // Zero if the installation failed before its start was recorded.
    std::uint64_t time_since_installation_started_seconds = 0;
    boost::uuids::uuid installation_id{};
};

struct LocateAttemptEvent
{
    std::string product_name;
    LocateType locate_type = LocateType::AddLibrary;
    boost::uuids::uuid installation_id{};
};

struct LocateLibraryEvent
{
    std::string product_name;
    bool success = false;
    FailureReason failure_reason;
    boost::uuids::uuid installation_id{};
};

// The record's static type selects the event, so a new kind of record needs an overload of its
// own.
[[nodiscard]] qv::uret::Event toEvent(InstallationAttemptEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(DiskSpaceCheckEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(StartDownloadEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(DownloadEndedEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(StartInstallationEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(InstallationEndedEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(LocateAttemptEvent const& record);
[[nodiscard]] qv::uret::Event toEvent(LocateLibraryEvent const& record);

} // namespace tracking::installation
