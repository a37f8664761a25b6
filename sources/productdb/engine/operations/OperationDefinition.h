#pragma once

#include <memory>

namespace QV::FY3 {

class Operation2;

/// Tells the operation manager what to start.
class OperationDefinition
{
public:
    virtual ~OperationDefinition() = default;

    /// Null when there is nothing to start. Must not call the operation manager.
    [[nodiscard]] virtual std::shared_ptr<Operation2> createOperation() const = 0;
};

} // namespace QV::FY3
