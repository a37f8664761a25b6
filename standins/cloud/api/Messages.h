#pragma once

#include "halvex/api/proto/response.pb.h"
#include "standins/cloud/Reply.h"
#include "standins/cloud/Request.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace standins::cloud {

namespace api = qv::cloud::api;

struct FieldError
{
    std::string field;
    std::string id;
    std::string message;
};

/// Thrown by an endpoint to answer with an error, as the real service might to a sound client.
struct Refusal
{
    int status = status::badRequest;
    std::string id{};
    std::string message{};
    api::base::Error::Target target = api::base::Error::DEV;
    std::vector<FieldError> fieldErrors{};
};

/// Thrown for a request that no sound client sends. It is refused, and recorded to fail the test.
struct Violation
{
    int status = status::badRequest;
    std::string reason{};
};

/// In JSON if the request accepts that, else in Protocol Buffers.
[[nodiscard]] Reply errorReply(Request const& request, Refusal const& refusal);

[[nodiscard]] api::base::ResponseHead responseHead(api::base::ResponseHead::Status status);

/// Gives the message its head and makes it the body of a successful reply.
template <class Message>
[[nodiscard]] Reply messageReply(Message message)
{
    *message.mutable_response_head() = responseHead(api::base::ResponseHead::OK);
    // Required even when there is nothing to list.
    message.mutable_response_body();
    return {.contentType = mediaType::protobuf, .body = message.SerializeAsString()};
}

template <class Message>
[[nodiscard]] Message parseBody(Request const& request)
{
    Message message;
    if (!message.ParsePartialFromString(request.body) || !message.IsInitialized()) {
        throw Violation{status::badRequest, "the body is no " + message.GetTypeName()};
    }
    return message;
}

} // namespace standins::cloud
