#include "sdk/http/Messages.h"

#include "sdk/ApiException.h"

#include <utility>

namespace qv::cloud::sdk {

Bytes serializeMessage(google::protobuf::MessageLite const& message)
{
    Bytes body(message.ByteSizeLong());
    if (!std::in_range<int>(body.size()) || !message.SerializeToArray(body.data(), static_cast<int>(body.size()))) {
        throw Exception{Exception::Type::RequestSerialization, {}};
    }
    return body;
}

void parseMessage(Bytes const& body, google::protobuf::MessageLite& message)
{
    // In two steps, because the complete parse also complains on the standard error.
    auto const wellFormed =
        std::in_range<int>(body.size()) && message.ParsePartialFromArray(body.data(), static_cast<int>(body.size()));
    if (!wellFormed || !message.IsInitialized()) {
        throw Exception{Exception::Type::ResponseDeserialization, {}};
    }
}

void checkResponseHead(api::base::ResponseHead const& head)
{
    if (head.status() != api::base::ResponseHead::OK) {
        throw ApiException{"response_error", "response has an error", ApiError::Target::Developer};
    }
}

} // namespace qv::cloud::sdk
