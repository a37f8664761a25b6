#pragma once

#include "robot/anyrpc/Value.h"

#include <string>
#include <utility>

namespace anyrpc {

/// One procedure that a server offers.
class Method
{
public:
    Method(std::string name, std::string help)
        : m_name(std::move(name))
        , m_help(std::move(help))
    {
    }

    Method(Method const&) = delete;
    Method& operator=(Method const&) = delete;
    virtual ~Method() = default;

    [[nodiscard]] std::string const& GetName() const { return m_name; }
    [[nodiscard]] std::string const& GetHelp() const { return m_help; }

    /// `parameters` is an array. Throw an `AnyRpcException` to answer with a fault.
    virtual void Execute(Value& parameters, Value& result) = 0;

private:
    std::string m_name;
    std::string m_help;
};

} // namespace anyrpc
