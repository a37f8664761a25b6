#pragma once

#include "halvex/api/proto/response.pb.h"
#include "sdk/http/Bytes.h"

namespace qv::cloud::sdk {

/// Throws `RequestSerialization`.
[[nodiscard]] Bytes serializeMessage(google::protobuf::MessageLite const& message);

/// Throws `ResponseDeserialization` unless `body` is a well-formed message with all of its required fields.
void parseMessage(Bytes const& body, google::protobuf::MessageLite& message);

/// Throws the `ApiException` "response_error" when the head marks the reply as an error.
void checkResponseHead(api::base::ResponseHead const& head);

/// Reads the body of a reply with status 200, and throws what `parseMessage` and `checkResponseHead` throw.
template <class Reply>
[[nodiscard]] Reply parseReply(Bytes const& body)
{
    Reply reply;
    parseMessage(body, reply);
    checkResponseHead(reply.response_head());
    return reply;
}

} // namespace qv::cloud::sdk
