#include "productdb/engine/operations/EngineClient.h"

#include <array>
#include <optional>

namespace QV::FY3 {
namespace {

/// By the error code of a message, which starts at 1.
constexpr std::array collErrors{
    PA::ERROR_NOT_INITIALIZED, PA::ERROR_INVALID_ARGUMENT,  PA::ERROR_INVALID_REQUEST, PA::ERROR_INVALID_REQUEST,
    PA::ERROR_ENGINE_BUSY,     PA::ERROR_OPERATION_TIMEOUT, PA::ERROR_UNKNOWN,         PA::ERROR_UNKNOWN,
    PA::ERROR_UNKNOWN,         PA::ERROR_INSTALL_GENERAL,
};

/// Nothing for a change of state that the library's clients do not hear of.
std::optional<PA::eOperationCBEvent> convertEvent(Operation2::eMessage message, unsigned int value)
{
    switch (message) {
    case Operation2::eMessageStateChanged:
        if (value == Operation2::eStatePaused) {
            return PA::eEventPaused;
        }
        return value == Operation2::eStatePausing ? std::optional(PA::eEventProgress) : std::nullopt;
    case Operation2::eMessageProgress:
        return PA::eEventProgress;
    case Operation2::eMessageDone:
    case Operation2::eMessageDoneFlagged:
    case Operation2::eMessageError:
        return PA::eEventFinished;
    }
    return PA::eEventOther;
}

PA::eError convertError(Operation2::eMessage message, unsigned int value)
{
    if (message != Operation2::eMessageError) {
        return PA::ERROR_NO_ERROR;
    }
    return value >= 1 && value <= collErrors.size() ? collErrors[value - 1] : PA::ERROR_UNKNOWN;
}

PA::OperationData convertOpData(Operation2::eMessage message, unsigned int value, PA::MessageData const* source)
{
    PA::OperationData data;
    if (message == Operation2::eMessageStateChanged && value == Operation2::eStatePausing) {
        data.setPayload(PA::tProgressData{.state = Operation2::eStatePausing});
    } else if (message == Operation2::eMessageError) {
        data.code = static_cast<std::int32_t>(value);
        if (source && source->errorStack) {
            data.setPayload(*source->errorStack);
            if (auto const& entries = source->errorStack->entries; !entries.empty()) {
                data.code = entries.back().code;
                data.text = entries.back().message;
            }
        }
    }
    return data;
}

} // namespace

void EngineClient::onOperationMsg(OperationManager::tOperationInfo info, Operation2::eMessage message,
                                  unsigned int value, Operation2::tMessageData const& data)
{
    if (auto const event = convertEvent(message, value)) {
        auto const kind =
            info.type == Operation2::eTypeProductResourceScan ? PA::eOperationResourceScan : PA::eOperationNone;
        forwardOperationMessage({info.id, kind, *event}, convertError(message, value),
                                convertOpData(message, value, data.get()));
    }
}

} // namespace QV::FY3
