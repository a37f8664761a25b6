#pragma once

#include "productdb/common/OperationData.h"

#include <optional>

namespace QV::PA {

/// The payload of a message of an `Operation2`, shared by all handlers of that message.
struct MessageData
{
    virtual ~MessageData() = default;

    /// What led to an error message, where the operation knows.
    std::optional<ErrorStack> errorStack;
};

} // namespace QV::PA
