/*
 * Builds the daemon's own reply to a request: `standardReply` has `carryOut` check the version and
 * act on the payload, turns exceptions into an error reply, and then adds the header. The session
 * lives in the `StateFolder`, so nothing is remembered here between calls.
 */
#include "standins/daemon/Replies.h"

namespace standins::daemon {
namespace {

using qv::dravo::daemon::proto::ErrorResponse;
using qv::dravo::daemon::proto::LoginRequest;

constexpr unsigned protocolMajor = 0;

DravoMessage success()
{
    DravoMessage reply;
    // Asking for the mutable field is enough to select it as the payload.
    reply.mutable_success_response();
    return reply;
}

DravoMessage status(bool value)
{
    DravoMessage reply;
    reply.mutable_status_response()->set_status(value);
    return reply;
}

DravoMessage error(ErrorResponse::Type type, std::string const& text)
{
    DravoMessage reply;
    reply.mutable_error_response()->set_type(type);
    reply.mutable_error_response()->set_message(text);
    return reply;
}

DravoMessage fault(ErrorResponse::Type type, std::string const& text, StateFolder const& state)
{
    // If the log cannot be written this throws, and `standardReply` reports that failure instead.
    state.noteFault(text);
    return error(type, text);
}

DravoMessage logIn(LoginRequest const& request, StateFolder const& state)
{
    if (!state.accepts(request.username(), request.password())) {
        // The session stays as it was, and no fault is noted.
        return error(ErrorResponse::authentication_failed, "Wrong user name or password");
    }
    state.setSignedInUser(request.username());
    return success();
}

DravoMessage carryOut(DravoMessage const& request, StateFolder const& state)
{
    // Checked before anything is carried out, so an incompatible request cannot change the
    // session. An absent header reads as one without a version.
    if (!request.header().has_version() || request.header().version().major() != protocolMajor) {
        return fault(ErrorResponse::not_compatible, "No compatible protocol version in " + kindOf(request), state);
    }
    switch (request.message_type_case()) {
    case DravoMessage::kDaemonPingRequest:
        return success();
    case DravoMessage::kSoundsApiPingRequest:
        return status(true);
    case DravoMessage::kIsLoggedInRequest:
        return status(state.signedInUser().has_value());
    case DravoMessage::kLoginRequest:
        return logIn(request.login_request(), state);
    case DravoMessage::kLogoutRequest:
        state.setSignedInUser(std::nullopt);
        return success();
    default:
        return fault(ErrorResponse::not_supported, "No answer for " + kindOf(request), state);
    }
}

} // namespace

std::string kindOf(DravoMessage const& message)
{
    // The case value is the field's number, or 0 when no payload is set, for which no field is
    // found.
    auto const* field = DravoMessage::descriptor()->FindFieldByNumber(message.message_type_case());
    return field ? field->name() : "nothing";
}

DravoMessage standardReply(DravoMessage const& request, StateFolder const& state)
{
    DravoMessage reply;
    try {
        reply = carryOut(request, state);
    } catch (std::exception const& failure) {
        reply = error(ErrorResponse::processing_request_failed, failure.what());
    }
    // Set after the `try`, because the assignment there replaces the whole message, and so that
    // error replies carry the task id too.
    reply.mutable_header()->mutable_version()->set_major(protocolMajor);
    reply.mutable_header()->set_task_id(request.header().task_id());
    return reply;
}

} // namespace standins::daemon
