/*
 * Turns each record of a deployment attempt into a usage event. `makeEvent` starts the event with
 * the installation id, `makeOutcomeEvent` adds success and failure reason for the steps that have
 * an outcome, and each `toEvent` then adds what is particular to its record. Enumerators and flags
 * travel as text.
 */
#include "uret/application/tracking/InstallationEvents.h"

#include "uret/EnumText.h"

#include <boost/uuid/uuid_io.hpp>

namespace tracking::installation {
namespace {

using qv::uret::enumText;
using qv::uret::Event;

constexpr unsigned versionComponents = 4;

// The texts stand in the order of the enumerators' values, which start at 0 with no unknown case.
// They do not all repeat the enumerators' names: `InstallMedia` is 1 and goes out as
// "ULVARRA_HDD".
constexpr std::array sourceTexts{"HALVEX_API", "ULVARRA_HDD"};
constexpr std::array triggerTexts{"USER", "SYSTEM"};
constexpr std::array productTypeTexts{"CONTENT", "APPLICATION", "PLUGIN"};
constexpr std::array installationTypeTexts{"INSTALLATION", "UPDATE", "REINSTALLATION"};
constexpr std::array locateTypeTexts{"ADD_LIBRARY", "LOCATE"};

// These events use words for a flag, not 1 and 0.
std::string flagText(bool flag)
{
    return flag ? "True" : "False";
}

// Works for any record with an `installation_id`, which is written in the usual 36-character form
// with hyphens.
template <typename Record>
Event makeEvent(char const* name, Record const& record)
{
    Event event(name, true);
    event["installation_id"] = boost::uuids::to_string(record.installation_id);
    return event;
}

// Expects `success` and `failure_reason` in the record and copies them independently of each
// other: a `StartDownloadEvent` left at its defaults yields "False" and "None".
template <typename Record>
Event makeOutcomeEvent(char const* name, Record const& record)
{
    auto event = makeEvent(name, record);
    event["success"] = flagText(record.success);
    event["failure_reason"] = record.failure_reason.value_or("None");
    return event;
}

} // namespace

Event toEvent(InstallationAttemptEvent const& record)
{
    auto event = makeEvent("Installation attempt", record);
    event["product_name"] = record.product_name;
    event["product_version"] = qv::commons::toString(record.product_version, versionComponents);
    event["product_type"] = enumText(record.product_type, productTypeTexts);
    event["installation_type"] = enumText(record.installation_type, installationTypeTexts);
    event["installation_trigger"] = enumText(record.installation_trigger, triggerTexts);
    event["is_first_installation"] = flagText(record.is_first_installation);
    event["is_batch_installation"] = flagText(record.is_batch_installation);
    return event;
}

Event toEvent(DiskSpaceCheckEvent const& record)
{
    auto event = makeOutcomeEvent("Disk space check", record);
    event["artifact_size_mb"] = record.artifact_size_mb;
    event["space_requested_mb"] = record.space_requested_mb;
    return event;
}

// A start has nothing to add to its outcome.
Event toEvent(StartDownloadEvent const& record)
{
    return makeOutcomeEvent("Start download", record);
}

Event toEvent(DownloadEndedEvent const& record)
{
    auto event = makeOutcomeEvent("Download ended", record);
    event["time_since_download_started_seconds"] = record.time_since_download_started_seconds;
    event["downloaded_data_mb"] = record.downloaded_data_mb;
    event["was_paused"] = flagText(record.was_paused);
    return event;
}

Event toEvent(StartInstallationEvent const& record)
{
    return makeOutcomeEvent("Start installation", record);
}

Event toEvent(InstallationEndedEvent const& record)
{
    auto event = makeOutcomeEvent("Installation ended", record);
    // This is the one event that carries the source; the others lead to it through the
    // installation id.
    event["installation_source"] = enumText(record.installation_source, sourceTexts);
    event["time_since_installation_started_seconds"] = record.time_since_installation_started_seconds;
    return event;
}

// An attempt has no outcome yet, so it starts from `makeEvent`; `LocateLibraryEvent` carries the
// outcome.
Event toEvent(LocateAttemptEvent const& record)
{
    auto event = makeEvent("Locate attempt", record);
    event["product_name"] = record.product_name;
    event["locate_type"] = enumText(record.locate_type, locateTypeTexts);
    return event;
}

Event toEvent(LocateLibraryEvent const& record)
{
    auto event = makeOutcomeEvent("Locate library", record);
    event["product_name"] = record.product_name;
    return event;
}

} // namespace tracking::installation
