// The daemon's envelopes, as replies to each request and as events, read and converted as the daemon client does.
// Whatever arrives becomes a record or one of the client's exceptions.

#include "dravosdk/Conversions.h"
#include "dravosdk/Exception.h"
#include "dravosdk/messenger/EventParser.h"
#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/ResponseParser.h"
#include "dravosdk/messenger/Serialization.h"
#include "tests/fuzz/Harness.h"

#include <functional>

using namespace dravo::messenger;
using qv::dravo::daemon::proto::toDravo;

namespace {

using Reading = std::function<void(DravoMessage const&)>;

// Makes a table entry from a parser whose payload needs no conversion. The payload is discarded,
// since what counts is how the parser ends.
template <typename Parser>
Reading payload(Parser const& parse)
{
    // Captured by value, because the entry is called long after this function has returned. For a
    // plain function the capture refers to the function itself, which lives as long as the
    // program.
    return [parse](DravoMessage const& message) { (void)parse(message); };
}

// Like payload(), but passes the whole parsed payload on to toDravo(). Where only a part of the
// payload is converted, such as preferences(), the table holds a lambda of its own.
template <typename Parser>
Reading record(Parser const& parse)
{
    // The parser's return type selects the toDravo() overload, so a parser whose payload has no
    // conversion does not compile here.
    return [parse](DravoMessage const& message) { (void)toDravo(parse(message)); };
}

// Each as the client takes what it needs from the payload.
std::vector<Reading> const readings{
    payload(response_parser::toStatusResponse),
    payload(response_parser::toGetLoginUiCommandResponse),
    record(response_parser::toDeviceCodeLoginResponse),
    record(response_parser::toCheckForAccessResponse),
    record(response_parser::toUserInfoResponse),
    record(response_parser::toAuth0AccessTokenResponse),
    record(response_parser::toApiConnectionStatusResponse),
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toGetPreferencesResponse(reply).preferences()); },
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toSetPreferencesResponse(reply).preferences()); },
    record(response_parser::toSoundSearchResponse),
    payload(response_parser::toGetDownloadPathResponse),
    payload(response_parser::toSoundDownloadUrlResponse),
    payload(response_parser::toDownloadProductInfoXmlResponse),
    payload(response_parser::toSyncEventsResponse),
    payload(response_parser::toSyncApplicationResponse),
    [](DravoMessage const& reply) {
        (void)toDravo(response_parser::toDeployableProductsResponse(reply).deployable_products());
    },
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toAvailableUpdatesResponse(reply).updates()); },
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toOwnedProductsResponse(reply).owned_products()); },
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toKnownProductsResponse(reply).known_products()); },
    [](DravoMessage const& reply) { (void)toDravo(response_parser::toSystemUpdatesResponse(reply).updates()); },
    payload(response_parser::toStartDeploymentResponse),
    payload(response_parser::toStartUpdateResponse),
    record(response_parser::toDeploySystemUpdateResponse),
    [](DravoMessage const& reply) { (void)response_parser::isSuccessResponse(reply); },
    payload(event_parser::toDownloadEnqueuedEvent),
    payload(event_parser::toDownloadStartedEvent),
    payload(event_parser::toDownloadProgressedEvent),
    payload(event_parser::toDownloadSucceededEvent),
    payload(event_parser::toDownloadFailedEvent),
    payload(event_parser::toInstallationStartedEvent),
    payload(event_parser::toInstallationSucceededEvent),
    payload(event_parser::toInstallationFailedEvent),
    [](DravoMessage const& event) { (void)toDravo(event_parser::toPreDownloadChecksFailedEvent(event).result()); },
    [](DravoMessage const& event) { (void)toDravo(event_parser::toDaemonStatusEvent(event).type()); },
    payload(event_parser::toUninstallStartedEvent),
    payload(event_parser::toUninstallSucceededEvent),
    payload(event_parser::toUninstallFailedEvent),
};

} // namespace

// One input is one envelope. It is deserialized once and then given to each entry of the table, so
// parsers meant for other kinds of message see it too and have to cope with it.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    DravoMessage message;
    try {
        // The message_t takes a copy of the fuzzer's bytes, which must not be changed.
        message = deserialize(zmq::message_t(data, size));
    } catch (UnreadableMessageException const&) {
        // Bytes that form no envelope leave nothing for the parsers. This is the one exception
        // accepted from deserialize(); another type would end the run.
        return 0;
    }
    for (auto const& read : readings) {
        // The try stands inside the loop, so that a parser which refuses the message does not keep
        // the later ones from seeing it.
        try {
            read(message);
        } catch (dravo::Exception const&) {
        } catch (DRAVOMessengerException const&) {
        }
    }
    return 0;
}
