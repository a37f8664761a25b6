#pragma once

#include "robot/anyrpc/AnyRpcException.h"
#include "robot/anyrpc/Method.h"

#include <map>
#include <memory>
#include <string>

namespace anyrpc {

/// Owns a server's methods and runs them by name. It brings "system.listMethods", "system.methodHelp",
/// "system.methodSignature" and "system.multicall" with it. For one thread.
class MethodManager final
{
public:
    MethodManager();
    MethodManager(MethodManager const&) = delete;
    MethodManager& operator=(MethodManager const&) = delete;

    /// Replaces a method of the same name.
    void AddMethod(std::unique_ptr<Method> method);

    /// Whatever goes wrong, an unknown name included, is thrown as an `AnyRpcException`.
    [[nodiscard]] Value Execute(std::string const& name, Value parameters) const;

private:
    class BuiltInMethod;

    [[nodiscard]] Method& Find(std::string const& name) const;

    [[nodiscard]] Value ListMethods(Value const& parameters) const;
    [[nodiscard]] Value MethodHelp(Value const& parameters) const;
    [[nodiscard]] Value MethodSignature(Value const& parameters) const;
    [[nodiscard]] Value Multicall(Value const& parameters) const;
    [[nodiscard]] Value ExecutePartOfMulticall(Value const& call) const;

    std::map<std::string, std::unique_ptr<Method>> m_methods;
};

/// The struct of "faultCode" and "faultString".
[[nodiscard]] Value ToFaultValue(AnyRpcException const& fault);

} // namespace anyrpc
