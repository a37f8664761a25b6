/*
 * Defines a constant function object for each kind of event, which pairs the case that an envelope
 * must hold with the accessor that reads its payload. Calling one runs `PayloadParser`, which
 * checks the protocol version, then the case, and only then copies the payload out. A mismatch of
 * the case ends in `handleUnspecifiedEvent`.
 */
#pragma once

#include "dravosdk/messenger/Envelope.h"

/// One parser for each kind of event. Each returns a copy of its payload, or throws `dravo::Exception`.
namespace dravo::messenger::event_parser {

// Must not return, because `PayloadParser` reads the payload right after calling it. The protobuf
// accessor of a case that is not set gives a default instance, so the caller would take an empty
// event for a real one.
[[noreturn]] void handleUnspecifiedEvent(DravoMessage const& event);

// Deduces `Payload` from the accessor's return type, so a definition below needs only the case and
// the accessor. The compiler does not check that the two belong together; with a wrong pair the
// case test would pass and the result would be a default payload.
template <typename Payload>
constexpr PayloadParser<Payload, handleUnspecifiedEvent> parser(DravoMessage::MessageTypeCase messageCase,
                                                                Payload const& (DravoMessage::*payload)() const)
{
    return {messageCase, payload};
}

inline constexpr auto toDownloadEnqueuedEvent =
    parser(DravoMessage::kDownloadEnqueuedEvent, &DravoMessage::download_enqueued_event);
inline constexpr auto toDownloadStartedEvent =
    parser(DravoMessage::kDownloadStartedEvent, &DravoMessage::download_started_event);
// Given an envelope that holds a download-started event, for example, this throws with that case's
// number in the text.
inline constexpr auto toDownloadProgressedEvent =
    parser(DravoMessage::kDownloadProgressedEvent, &DravoMessage::download_progressed_event);
inline constexpr auto toDownloadSucceededEvent =
    parser(DravoMessage::kDownloadSucceededEvent, &DravoMessage::download_succeeded_event);
inline constexpr auto toDownloadFailedEvent =
    parser(DravoMessage::kDownloadFailedEvent, &DravoMessage::download_failed_event);
inline constexpr auto toInstallationStartedEvent =
    parser(DravoMessage::kInstallationStartedEvent, &DravoMessage::installation_started_event);
inline constexpr auto toInstallationSucceededEvent =
    parser(DravoMessage::kInstallationSucceededEvent, &DravoMessage::installation_succeeded_event);
inline constexpr auto toInstallationFailedEvent =
    parser(DravoMessage::kInstallationFailedEvent, &DravoMessage::installation_failed_event);
inline constexpr auto toPreDownloadChecksFailedEvent =
    parser(DravoMessage::kPreDownloadChecksFailedEvent, &DravoMessage::pre_download_checks_failed_event);
inline constexpr auto toDaemonStatusEvent =
    parser(DravoMessage::kDaemonStatusEvent, &DravoMessage::daemon_status_event);
inline constexpr auto toUninstallStartedEvent =
    parser(DravoMessage::kUninstallStartedEvent, &DravoMessage::uninstall_started_event);
inline constexpr auto toUninstallSucceededEvent =
    parser(DravoMessage::kUninstallSucceededEvent, &DravoMessage::uninstall_succeeded_event);
inline constexpr auto toUninstallFailedEvent =
    parser(DravoMessage::kUninstallFailedEvent, &DravoMessage::uninstall_failed_event);

} // namespace dravo::messenger::event_parser
