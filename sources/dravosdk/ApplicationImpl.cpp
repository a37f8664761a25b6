/*
 * Talks to the daemon over ZeroMQ. Requests leave through an in-process router and events come in
 * over a subscription, and both connections pass through the loopback gate. A request method
 * builds its message and gives it to async_request() with a converter, which turns the reply into
 * the result on a separate thread. Messenger errors surface as `Exception` when the future is
 * read. onEvent() files each callback under the message case of its parser, so that the event
 * processor can find it.
 */
#include "dravosdk/ApplicationImpl.h"

#include "dravosdk/Conversions.h"
#include "dravosdk/LaunchApplication.h"
#include "dravosdk/Path.h"
#include "dravosdk/messenger/EventParser.h"
#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/MessageFactory.h"
#include "dravosdk/messenger/ResponseParser.h"
#include "platform/SystemLog.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dravo {
namespace {

using namespace std::chrono_literals;
using namespace messenger::event_parser;
using namespace messenger::message_factory;
using namespace messenger::response_parser;
using messenger::DravoMessage;

// How long a request waits before the daemon is taken for absent.
constexpr auto shortTimeout = 5s;
constexpr auto mediumTimeout = 10s;
constexpr auto longTimeout = 20s;
// For the requests that return lists of products.
constexpr auto listTimeout = 5min;

/// How long every request waits for a daemon that it has just started.
constexpr auto relaunchTimeout = 10s;

// The router and the request sockets must use the address of the same owner, or the requests do
// not reach the router.
std::string frontendAddress(ApplicationImpl const* owner)
{
    return messenger::inprocAddress("router.frontend", owner);
}

/// The port of an endpoint on the loopback interface, the one place where the kernel can say who listens.
std::uint16_t loopbackPort(std::string const& endpoint)
{
    constexpr std::string_view loopback = "tcp://127.0.0.1:";
    std::string_view const text(endpoint);
    std::uint16_t port = 0;
    // Clamped, as substr() throws if the offset lies beyond the end. For "tcp" the offset is 3
    // instead of 16, the number is empty, and the check below rejects it.
    auto const number = text.substr(std::min(loopback.size(), text.size()));
    auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), port);
    if (!text.starts_with(loopback) || error != std::errc() || end != number.data() + number.size() || port == 0) {
        throw std::invalid_argument("The daemon is reached only on a port of the loopback interface, not at "
                                    + endpoint);
    }
    return port;
}

/// Where ZeroMQ connects to reach `endpoint` through the gate.
std::string gatedEndpoint(qv::platform::LoopbackGate const& gate, std::string const& endpoint)
{
    // Of the TCP endpoint just the port survives. ZeroMQ itself connects to the gate's local
    // socket, so passing it the original endpoint would bypass the gate.
    return "ipc://" + gate.entrance(loopbackPort(endpoint));
}

// Given to the gate as its callback for a refused connection. It leaves a trace in the system log,
// since to a waiting request a refusal looks no different from an absent daemon.
void reportRefusal(qv::platform::LoopbackGate::Refusal const& refusal)
{
    // The owner is optional; without one the text says so instead of printing a user number.
    auto const holder = refusal.owner ? "a program of user " + std::to_string(*refusal.owner)
                                      : std::string("a program whose user the system does not name");
    qv::platform::writeSystemLog(qv::platform::LogPriority::Warning,
                                 "Not talking to the daemon on port " + std::to_string(refusal.port)
                                     + ": it is held by " + holder + ", neither ours nor the administrator's");
}

// For requests whose reply carries no data. The result of the check is dropped, so a failure
// reaches the caller only as an exception thrown by it.
void expectSuccess(DravoMessage const& reply)
{
    isSuccessResponse(reply);
}

// A false status is a valid answer and becomes the value of the future, unlike a failed request,
// which throws.
bool toStatus(DravoMessage const& reply)
{
    return toStatusResponse(reply).status();
}

// Builds a converter from a parser. The parser's return type selects the overload of toDravo(),
// and that in turn fixes the type of the Task that async_request() deduces.
auto toRecord(auto parse)
{
    return [parse](DravoMessage const& reply) { return toDravo(parse(reply)); };
}

// Fits any response that has a deployment_id(), whichever parser produces it.
auto toDeploymentID(auto parse)
{
    return [parse](DravoMessage const& reply) { return DeploymentID(parse(reply).deployment_id()); };
}

// Returns a generic lambda, so one function serves all event types that offer deployment_id() and
// upid(). The callback is captured by value because the handler outlives the registering call.
auto toHandler(DeploymentCallback const& callback)
{
    return [callback](auto const& event) { callback(DeploymentID(event.deployment_id()), ProductId(event.upid())); };
}

// The failure events also carry a text, which goes to the callback unchanged.
auto toHandler(DeploymentFailureCallback const& callback)
{
    return [callback](auto const& event) {
        callback(DeploymentID(event.deployment_id()), ProductId(event.upid()), event.error_msg());
    };
}

} // namespace

// The path is looked up anew whenever it is needed, not once at construction, so a daemon
// installed while the application runs is found.
ApplicationImpl::ApplicationImpl(std::string const& endpoint, AutoStartMode mode)
    : ApplicationImpl(endpoint, [mode] { return mode == AutoStartMode::Enabled ? path::daemonExecutable() : ""; })
{
}

// Throws std::invalid_argument if an endpoint is not a loopback port. The gate has to exist before
// the router and the subscriber, since both ask it for the address to connect to, and it has to
// cover both ports: the one for requests and the one for events.
ApplicationImpl::ApplicationImpl(std::string const& endpoint, DaemonPathProvider daemonPathProvider)
    : m_gate({loopbackPort(endpoint), loopbackPort(daemonEventEndpoint)}, reportRefusal)
    , m_connectionFactory([address = frontendAddress(this)](zmq::context_t& context) {
        // Makes a new socket per call. A ZMQ_REQ socket must alternate strictly between sending
        // and receiving, so concurrent requests could not share one. The address is captured by
        // value, which keeps the factory independent of this object.
        return std::make_shared<messenger::ZMQConnection>(context, address, ZMQ_REQ);
    })
    , m_router(std::make_unique<messenger::ZMQMessageRouter>(m_context.get(), frontendAddress(this),
                                                             gatedEndpoint(m_gate, endpoint)))
    , m_launcher(std::make_shared<utils::LaunchApplication>())
    , m_daemonPathProvider(std::move(daemonPathProvider))
    , m_subscriber(m_context.get(), gatedEndpoint(m_gate, daemonEventEndpoint),
                   {messenger::channels::Name::INSTALLATION, messenger::channels::Name::STATUS})
    , m_eventProcessor(m_subscriber)
{
    // Started in the body, once all members that event processing relies on have been constructed.
    m_eventProcessor.start();
}

// Supplies the step that a request takes when the daemon does not answer. The path is determined
// here, on the calling thread, and the launch itself is left to the predicate.
messenger::RelaunchPredicate ApplicationImpl::makeRelaunchPredicate() const
{
    std::string daemonPath;
    try {
        daemonPath = m_daemonPathProvider();
    } catch (std::exception const&) {
        return {}; // A daemon that we could not start may well be running, so the request goes ahead.
    }
    // Captures the launcher and the path but not `this`, so the predicate stays valid however long
    // the request keeps it.
    return [launcher = m_launcher, daemonPath] {
        try {
            launcher->launchApplication(daemonPath);
            return true;
        } catch (Exception const&) {
            // A failed launch is reported as a result, so that it does not replace the request's
            // own error.
            return false;
        }
    };
}

// The common path of all requests. The type that `convert` returns becomes the type of the Task,
// void included. Because its own return type is deduced, this template must be defined above its
// callers.
template <typename Converter>
auto ApplicationImpl::async_request(DravoMessage const& request, Converter convert, std::chrono::milliseconds timeout)
{
    using Result = std::invoke_result_t<Converter, DravoMessage const&>;

    // The two waits can add up: a request with shortTimeout may take 5 s, then launch the daemon
    // and wait another 10 s, so about 15 s pass before it fails.
    auto reply = messenger::request(m_context.share(), m_connectionFactory, request, timeout, relaunchTimeout,
                                    makeRelaunchPredicate());
    // The stage owns the reply's future and the converter, and refers to neither this object nor
    // the caller's arguments.
    auto replyStage = [reply = std::move(reply), convert = std::move(convert)]() mutable -> Result {
        try {
            // Waiting and converting share one try block, so a timeout and a reply that the parser
            // rejects both end up as `Exception`. Errors of other types pass through the future
            // unchanged.
            return convert(reply.get());
        } catch (messenger::DRAVOMessengerException const& error) {
            throw Exception(error.what());
        }
    };
    // std::launch::async matters: a deferred stage would run only when someone reads the future,
    // and the launch in startLoginUI() might not happen at all. In return, the last future of such
    // a stage blocks in its destructor until the stage is done, so dropping a Task waits for its
    // reply. The id comes from the message sent, which lets callers relate the two.
    return Task<Result>{request.header().task_id(), std::async(std::launch::async, std::move(replyStage))};
}

// `parse` serves twice: its messageCase selects the events, and calling it turns the raw message
// into the typed event for `handle`. Taking both from one object keeps the key and the type from
// drifting apart.
template <typename Parser, typename Handler>
void ApplicationImpl::onEvent(Parser const& parse, Handler handle)
{
    m_eventProcessor.registerEventHandler(
        parse.messageCase, [parse, handle = std::move(handle)](DravoMessage const& event) { handle(parse(event)); });
}

// Session and status

bool ApplicationImpl::isDaemonInstalled()
{
    try {
        return !m_daemonPathProvider().empty();
    } catch (...) {
        // An error during the lookup counts as not installed. makeRelaunchPredicate() treats the
        // same error differently, since a request can still succeed if the daemon is already
        // running.
        return false;
    }
}

Task<bool> ApplicationImpl::isConnectedToDaemon()
{
    auto const ping = async_request(daemonPingRequest(), expectSuccess, shortTimeout);
    // A second stage on top of the ping: it waits for the first and turns its exception into
    // false. Any reply that passes the success check counts as connected.
    auto succeeded = [outcome = ping.future] {
        try {
            outcome.get();
            return true;
        } catch (Exception const&) {
            return false;
        }
    };
    // Keeps the id of the ping, as that is the message which was really sent.
    return {ping.taskId, std::async(std::launch::async, std::move(succeeded))};
}

Task<bool> ApplicationImpl::isConnectedToSoundsApi()
{
    // Can end in three ways: true, false as reported by the daemon, or an exception if no usable
    // answer came.
    return async_request(soundsApiPingRequest(), toStatus, mediumTimeout);
}

Task<bool> ApplicationImpl::isLoggedIn()
{
    return async_request(isLoggedInRequest(), toStatus, mediumTimeout);
}

Task<void> ApplicationImpl::login(user::Credentials const& credentials)
{
    return async_request(loginRequest(credentials.username, credentials.password), expectSuccess, mediumTimeout);
}

Task<void> ApplicationImpl::logout()
{
    return async_request(logoutRequest(), expectSuccess, shortTimeout);
}

Task<void> ApplicationImpl::startLoginUI()
{
    // The launch is part of the conversion and so runs on the reply's thread; if it fails, the
    // error appears in the future. The launcher is captured as a shared pointer, not through
    // `this`, to stay alive until then.
    auto const launch = [launcher = m_launcher](DravoMessage const& reply) {
        launcher->launchApplication(toGetLoginUiCommandResponse(reply).command());
    };
    return async_request(getLoginUiCommandRequest(), launch, shortTimeout);
}

// Account and preferences

Task<DeviceCodeLoginResponse> ApplicationImpl::deviceCodeLogin(std::string const& clientName)
{
    return async_request(deviceCodeLoginRequest(clientName), toRecord(toDeviceCodeLoginResponse), shortTimeout);
}

Task<CheckForAccessResponse> ApplicationImpl::checkForAccess()
{
    return async_request(checkForAccessRequest(), toRecord(toCheckForAccessResponse), shortTimeout);
}

Task<UserInfo> ApplicationImpl::userInfo()
{
    return async_request(userInfoRequest(), toRecord(toUserInfoResponse), shortTimeout);
}

Task<Auth0AccessTokenResponse> ApplicationImpl::auth0Login(std::string const& authCode, std::string const& codeVerifier,
                                                           std::string const& redirectUri)
{
    // The daemon redeems the code, so these values are only passed on. In OAuth the redirect URI
    // has to match the one with which the code was requested, and the verifier the challenge sent
    // then.
    return async_request(auth0LoginRequest(authCode, codeVerifier, redirectUri), toRecord(toAuth0AccessTokenResponse),
                         longTimeout);
}

Task<Auth0AccessTokenResponse> ApplicationImpl::auth0getTokens()
{
    // Is answered with the same message type as auth0Login() and therefore shares its parser.
    return async_request(auth0AccessTokenRequest(), toRecord(toAuth0AccessTokenResponse), longTimeout);
}

Task<void> ApplicationImpl::auth0Logout()
{
    return async_request(auth0LogoutRequest(), expectSuccess, shortTimeout);
}

Task<ApiConnectionStatus> ApplicationImpl::apiConnectionStatus()
{
    return async_request(apiConnectionStatusRequest(), toRecord(toApiConnectionStatusResponse), longTimeout);
}

Task<Preferences> ApplicationImpl::getPreferences()
{
    // The record sits in a field of the response, so toRecord(), which converts the response as a
    // whole, does not fit.
    auto const convert = [](DravoMessage const& reply) {
        return toDravo(toGetPreferencesResponse(reply).preferences());
    };
    return async_request(getPreferencesRequest(), convert, shortTimeout);
}

Task<Preferences> ApplicationImpl::setPreferences(Preferences const& preferences)
{
    // Reads the preferences from the reply and ignores those that were sent, which shows the
    // caller what the daemon reports after the change.
    auto const convert = [](DravoMessage const& reply) {
        return toDravo(toSetPreferencesResponse(reply).preferences());
    };
    return async_request(setPreferencesRequest(preferences), convert, shortTimeout);
}

// Sound library

Task<SoundSearchResponse> ApplicationImpl::soundSearch(SoundSearchRequest const& request)
{
    return async_request(soundSearchRequest(request), toRecord(toSoundSearchResponse), mediumTimeout);
}

Task<std::string> ApplicationImpl::soundsDownloadPath()
{
    // The lambda's deduced return type is a value, so the path is copied before the temporary
    // response is destroyed. Returning a reference here would leave it dangling.
    auto const convert = [](DravoMessage const& reply) { return toGetDownloadPathResponse(reply).download_path(); };
    return async_request(getDownloadPathRequest(), convert, shortTimeout);
}

Task<std::string> ApplicationImpl::soundDownloadUrl(unsigned long long soundId)
{
    auto const convert = [](DravoMessage const& reply) { return toSoundDownloadUrlResponse(reply).url(); };
    return async_request(soundDownloadUrlRequest(soundId), convert, mediumTimeout);
}

// Products and deployments

Task<std::string> ApplicationImpl::downloadProductInfoXml()
{
    auto const convert = [](DravoMessage const& reply) { return toDownloadProductInfoXmlResponse(reply).path(); };
    return async_request(downloadProductInfoXmlRequest(), convert, mediumTimeout);
}

Task<std::vector<std::string>> ApplicationImpl::retrieveSyncEvents(SyncEventsRequest const& request)
{
    auto const convert = [](DravoMessage const& reply) {
        // Needs a name: both iterators must come from the same response, and it must live until
        // the vector is filled. Parsing once per iterator would give a range across two different
        // objects.
        auto const response = toSyncEventsResponse(reply);
        return std::vector<std::string>(response.modified_paths().begin(), response.modified_paths().end());
    };
    return async_request(syncEventsRequest(request), convert, mediumTimeout);
}

Task<std::string> ApplicationImpl::registerSyncApplication(SyncApplicationRequest const& request)
{
    auto const convert = [](DravoMessage const& reply) { return toSyncApplicationResponse(reply).download_path(); };
    return async_request(syncApplicationRequest(request), convert, shortTimeout);
}

Task<std::vector<ProductInfo>> ApplicationImpl::getDeployableProducts()
{
    // toDravo() converts the whole list at once, and this happens on the reply's thread, so a long
    // list does not hold up the caller.
    auto const convert = [](DravoMessage const& reply) {
        return toDravo(toDeployableProductsResponse(reply).deployable_products());
    };
    return async_request(deployableProductsRequest(), convert, listTimeout);
}

Task<std::vector<ProductInfo>> ApplicationImpl::getAvailableUpdates()
{
    auto const convert = [](DravoMessage const& reply) { return toDravo(toAvailableUpdatesResponse(reply).updates()); };
    return async_request(availableUpdatesRequest(), convert, listTimeout);
}

Task<std::vector<OwnedProduct>> ApplicationImpl::getOwnedProducts()
{
    auto const convert = [](DravoMessage const& reply) {
        return toDravo(toOwnedProductsResponse(reply).owned_products());
    };
    return async_request(ownedProductsRequest(), convert, listTimeout);
}

Task<std::vector<KnownProduct>> ApplicationImpl::getProductList()
{
    auto const convert = [](DravoMessage const& reply) {
        return toDravo(toKnownProductsResponse(reply).known_products());
    };
    return async_request(knownProductsRequest(), convert, listTimeout);
}

Task<std::vector<ProductInfo>> ApplicationImpl::getSystemUpdates()
{
    auto const convert = [](DravoMessage const& reply) { return toDravo(toSystemUpdatesResponse(reply).updates()); };
    return async_request(systemUpdatesRequest(), convert, listTimeout);
}

Task<DeploymentID> ApplicationImpl::deploy(ProductId const& product)
{
    // The short timeout is enough because it covers the acknowledgement alone, not the download or
    // the installation.
    return async_request(startDeploymentRequest(product), toDeploymentID(toStartDeploymentResponse), shortTimeout);
}

Task<DeploymentID> ApplicationImpl::update(ProductId const& product)
{
    // Differs from deploy() in the request and the parser; the id is extracted in the same way.
    return async_request(startUpdateRequest(product), toDeploymentID(toStartUpdateResponse), shortTimeout);
}

Task<DeploymentID> ApplicationImpl::deploySystemUpdate()
{
    // This response goes through toDravo() as a whole to obtain the id, so toDeploymentID() is not
    // used.
    auto const convert = [](DravoMessage const& reply) {
        return DeploymentID(toDravo(toDeploySystemUpdateResponse(reply)));
    };
    return async_request(deploySystemUpdateRequest(), convert, longTimeout);
}

Task<void> ApplicationImpl::pauseDownload(DeploymentID const& deployment)
{
    // Success means that the daemon accepted the request. The same holds for resuming and
    // cancelling.
    return async_request(pauseDownloadRequest(deployment), expectSuccess, mediumTimeout);
}

Task<void> ApplicationImpl::resumeDownload(DeploymentID const& deployment)
{
    return async_request(resumeDownloadRequest(deployment), expectSuccess, mediumTimeout);
}

Task<void> ApplicationImpl::cancelDownload(DeploymentID const& deployment)
{
    return async_request(cancelDownloadRequest(deployment), expectSuccess, mediumTimeout);
}

Task<void> ApplicationImpl::uninstall(ProductId const& product)
{
    return async_request(uninstallRequest(product), expectSuccess, shortTimeout);
}

// Events

void ApplicationImpl::registerDownloadEnqueuedCallback(DeploymentCallback const& callback)
{
    onEvent(toDownloadEnqueuedEvent, toHandler(callback));
}

void ApplicationImpl::registerDownloadStartedCallback(DeploymentCallback const& callback)
{
    onEvent(toDownloadStartedEvent, toHandler(callback));
}

void ApplicationImpl::registerDownloadProgressCallback(DeploymentProgressCallback const& callback)
{
    // Written out because toHandler() has no form that passes a progress value.
    onEvent(toDownloadProgressedEvent, [callback](auto const& event) {
        callback(DeploymentID(event.deployment_id()), ProductId(event.upid()), event.progress());
    });
}

void ApplicationImpl::registerDownloadSuccessCallback(DeploymentCallback const& callback)
{
    onEvent(toDownloadSucceededEvent, toHandler(callback));
}

void ApplicationImpl::registerDownloadFailureCallback(DeploymentFailureCallback const& callback)
{
    onEvent(toDownloadFailedEvent, toHandler(callback));
}

void ApplicationImpl::registerInstallationStartedCallback(DeploymentCallback const& callback)
{
    onEvent(toInstallationStartedEvent, toHandler(callback));
}

void ApplicationImpl::registerInstallationSuccessCallback(DeploymentCallback const& callback)
{
    onEvent(toInstallationSucceededEvent, toHandler(callback));
}

void ApplicationImpl::registerInstallationFailureCallback(DeploymentFailureCallback const& callback)
{
    onEvent(toInstallationFailedEvent, toHandler(callback));
}

void ApplicationImpl::registerPreDownloadCheckFailureCallback(PreDownloadCheckFailureCallback const& callback)
{
    // The outcome of the checks is translated into the SDK's own type, so the callback does not
    // see the daemon's message types; the text follows as sent.
    onEvent(toPreDownloadChecksFailedEvent, [callback](auto const& event) {
        callback(DeploymentID(event.deployment_id()), ProductId(event.upid()), toDravo(event.result()),
                 event.error_msg());
    });
}

void ApplicationImpl::registerDaemonStatusCallback(DaemonStatusCallback const& callback)
{
    // Concerns the daemon itself, so there is neither a deployment nor a product to pass on.
    onEvent(toDaemonStatusEvent, [callback](auto const& event) { callback(toDravo(event.type())); });
}

void ApplicationImpl::registerUninstallStartedCallback(UninstallCallback const& callback)
{
    // Uninstall events are read by product alone; toHandler() would also demand a deployment_id().
    onEvent(toUninstallStartedEvent, [callback](auto const& event) { callback(ProductId(event.upid())); });
}

void ApplicationImpl::registerUninstallSucceededCallback(UninstallCallback const& callback)
{
    onEvent(toUninstallSucceededEvent, [callback](auto const& event) { callback(ProductId(event.upid())); });
}

void ApplicationImpl::registerUninstallFailedCallback(UninstallFailureCallback const& callback)
{
    // The text is in message() here, not in error_msg() as in the deployment failures, which is
    // one more reason for a handler of its own.
    onEvent(toUninstallFailedEvent,
            [callback](auto const& event) { callback(ProductId(event.upid()), event.message()); });
}

} // namespace dravo
