#include "dravosdk/messenger/ResponseParser.h"

#include "dravosdk/Exception.h"

#include <string>

namespace dravo::messenger::response_parser {
namespace {

[[noreturn]] void handleErrorResponse(DravoMessage const& reply)
{
    using proto::ErrorResponse;

    auto const& error = reply.error_response();
    auto const type = ErrorResponse::Type_IsValid(error.type()) ? error.type() : ErrorResponse::unknown;
    auto const text = "response_parser::handleErrorResponse(): Received error " + ErrorResponse::Type_Name(type) + ": "
                      + error.message();
    if (type == ErrorResponse::not_authenticated || type == ErrorResponse::authentication_failed) {
        throw NotLoggedInException(text);
    }
    throw Exception(text);
}

} // namespace

void handleUnspecifiedResponse(DravoMessage const& reply)
{
    switch (reply.message_type_case()) {
    case DravoMessage::kErrorResponse:
        handleErrorResponse(reply);
    case DravoMessage::MESSAGE_TYPE_NOT_SET:
        throw Exception("response_parser::handleUnspecifiedResponse(): Received empty message.");
    default:
        throw Exception("response_parser::handleUnspecifiedResponse(): Received unexpected response type: "
                        + std::to_string(reply.message_type_case()));
    }
}

bool isSuccessResponse(DravoMessage const& reply)
{
    parser(DravoMessage::kSuccessResponse, &DravoMessage::success_response)(reply);
    return true;
}

} // namespace dravo::messenger::response_parser
