#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QV::PA {

struct tProgressData
{
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    std::uint64_t subCurrent = 0;
    std::uint64_t subTotal = 0;
    std::int32_t kind = 0;
    std::int32_t state = 0;
};

/// The errors that led to a failure, the newest last.
struct ErrorStack
{
    struct tEntry
    {
        std::int32_t code = 0;
        std::string message;
    };

    ErrorStack() = default;
    ErrorStack(ErrorStack const&) = default;
    ErrorStack& operator=(ErrorStack const&) = default;
    virtual ~ErrorStack() = default;

    std::vector<tEntry> entries;
};

/// The details of an operation message. A copy shares nothing with its original, so it can cross threads.
struct OperationData
{
    struct tDataBase
    {
        virtual ~tDataBase() = default;
        [[nodiscard]] virtual std::unique_ptr<tDataBase> clone() const = 0;
    };

    template <typename Value>
    struct tData final : tDataBase
    {
        explicit tData(std::shared_ptr<Value> held)
            : value(std::move(held))
        {
        }

        [[nodiscard]] std::unique_ptr<tDataBase> clone() const override
        {
            return value ? std::make_unique<tData>(std::make_shared<Value>(*value)) : nullptr;
        }

        std::shared_ptr<Value> value;
    };

    OperationData() = default;
    OperationData(OperationData const& other);
    OperationData(OperationData&&) noexcept = default;
    OperationData& operator=(OperationData const& other);
    OperationData& operator=(OperationData&&) noexcept = default;
    virtual ~OperationData() = default;

    template <typename Value>
    void setPayload(Value value)
    {
        data = std::make_unique<tData<Value>>(std::make_shared<Value>(std::move(value)));
    }

    /// Null when there is no payload or it is of another type.
    template <typename Value>
    [[nodiscard]] Value const* payload() const
    {
        auto const* typed = dynamic_cast<tData<Value> const*>(data.get());
        return typed ? typed->value.get() : nullptr;
    }

    std::int32_t code = 0;
    std::string text;
    std::unique_ptr<tDataBase> data;
};

} // namespace QV::PA
