#include "standins/cloud/api/Messages.h"

#include "libs/commons/Uuid.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace standins::cloud {

namespace {

void describe(api::base::Error& error, std::string const& id, std::string const& message,
              api::base::Error::Target target)
{
    error.set_id(id);
    error.set_message(message);
    error.set_target(target);
}

std::string protobufError(Refusal const& refusal)
{
    api::base::ErrorResponse reply;
    *reply.mutable_response_head() = responseHead(api::base::ResponseHead::ERROR);
    auto& errorMessage = *reply.mutable_response_head()->mutable_error_message();
    describe(*errorMessage.mutable_error(), refusal.id, refusal.message, refusal.target);
    for (auto const& fieldError : refusal.fieldErrors) {
        auto& entry = *errorMessage.add_field_errors();
        entry.set_field(fieldError.field);
        describe(*entry.mutable_error(), fieldError.id, fieldError.message, refusal.target);
    }
    return reply.SerializeAsString();
}

std::string jsonError(Refusal const& refusal)
{
    auto const head = responseHead(api::base::ResponseHead::ERROR);
    nlohmann::json reply;
    reply["response_head"] = {{"id", head.id()}, {"timestamp", head.timestamp()}, {"status", "ERROR"}};
    reply["response_head"]["error_message"]["error"] = {
        {"id", refusal.id}, {"message", refusal.message}, {"target", api::base::Error::Target_Name(refusal.target)}};
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

Reply errorReply(Request const& request, Refusal const& refusal)
{
    if (request.header("accept") == mediaType::json) {
        return {.status = refusal.status, .contentType = mediaType::json, .body = jsonError(refusal)};
    }
    return {.status = refusal.status, .contentType = mediaType::protobuf, .body = protobufError(refusal)};
}

api::base::ResponseHead responseHead(api::base::ResponseHead::Status status)
{
    api::base::ResponseHead head;
    head.set_id(toString(qv::commons::randomUuid()));
    head.set_timestamp(std::chrono::duration<double>{std::chrono::system_clock::now().time_since_epoch()}.count());
    head.set_status(status);
    return head;
}

} // namespace standins::cloud
