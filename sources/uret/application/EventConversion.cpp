/*
 * Turns each report of the application into a named usage event and sets its properties by key.
 * Enumerators go through the text tables, Qt strings become UTF-8 `std::string`, and numbers keep
 * their own type in `Value`. The functions keep no state between calls.
 */
#include "uret/application/EventConversion.h"

#include "uret/EnumText.h"

namespace qv::cloud::client {
namespace {

constexpr auto unknown = "Unknown";

// The texts stand in the order of the enumerators' values in `Telemetry`: `Phase::Download` is 2
// and takes the third text, "Download". A new enumerator needs its text at the matching position.
constexpr std::array phaseTexts{unknown, "DownloadCheck", "Download", "InstallationPreparation", "Installation"};
// Shared by all three kinds of event, so a changed text shows up in each of them.
constexpr std::array stateTexts{unknown, "Queued", "Started", "Succeeded", "Partially Succeeded", "Failed"};
constexpr std::array installerTypeTexts{unknown, "FullProduct", "Update", "Content", "Player"};
constexpr std::array installationTypeTexts{unknown, "Initial installation", "Re-installation"};
constexpr std::array sourceTexts{unknown, "HalvexApi", "InstallMedia"};

} // namespace

uret::Event toURETEvent(Telemetry::InstallationEvent const& record)
{
    uret::Event event("Installation", true);
    event["Phase"] = uret::enumText(record.phase, phaseTexts, unknown);
    event["State"] = uret::enumText(record.state, stateTexts, unknown);
    event["Time since phase started (seconds)"] = record.secondsSincePhaseStart;
    event["Failure reason"] = record.failureReason.toStdString();
    event["Package name"] = record.packageName.toStdString();
    event["Package version"] = record.packageVersion.toStdString();
    event["Installer type"] = uret::enumText(record.installerType, installerTypeTexts, unknown);
    event["Installation type"] = uret::enumText(record.installationType, installationTypeTexts, unknown);
    event["Installer size (MB)"] = record.installerSizeMiB;
    event["Source"] = uret::enumText(record.source, sourceTexts, unknown);
    return event;
}

uret::Event toURETEvent(Telemetry::RelocationEvent const& record)
{
    uret::Event event("Relocation", true);
    event["State"] = uret::enumText(record.state, stateTexts, unknown);
    event["Failure reason"] = record.failureReason.toStdString();
    event["Package name"] = record.packageName.toStdString();
    return event;
}

uret::Event toURETEvent(Telemetry::BatchRelocationEvent const& record)
{
    uret::Event event("Batch Relocation", true);
    event["State"] = uret::enumText(record.state, stateTexts, unknown);
    // A 32-bit count would fit both the signed and the unsigned integer case of `Value`, so the
    // type is spelled out to settle on the unsigned one.
    event["Failed count"] = std::uint64_t{record.failedCount};
    event["Succeeded count"] = std::uint64_t{record.succeededCount};
    return event;
}

} // namespace qv::cloud::client
