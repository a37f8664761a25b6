#include "robot/anyrpc/MethodManager.h"

#include <exception>
#include <tuple>

namespace anyrpc {
namespace {

constexpr char multicallName[] = "system.multicall";

} // namespace

class MethodManager::BuiltInMethod final : public Method
{
public:
    using Handler = Value (MethodManager::*)(Value const&) const;

    BuiltInMethod(std::string name, std::string help, MethodManager const& manager, Handler handler)
        : Method(std::move(name), std::move(help))
        , m_manager(manager)
        , m_handler(handler)
    {
    }

    void Execute(Value& parameters, Value& result) override { result = (m_manager.*m_handler)(parameters); }

private:
    MethodManager const& m_manager;
    Handler m_handler;
};

MethodManager::MethodManager()
{
    auto const add = [this](char const* name, char const* help, BuiltInMethod::Handler handler) {
        AddMethod(std::make_unique<BuiltInMethod>(name, help, *this, handler));
    };
    add("system.listMethods", "List all methods", &MethodManager::ListMethods);
    add("system.methodHelp", "Get the help text of a method", &MethodManager::MethodHelp);
    add("system.methodSignature", "Get the signatures of a method", &MethodManager::MethodSignature);
    add(multicallName, "Run several calls in one request", &MethodManager::Multicall);
}

void MethodManager::AddMethod(std::unique_ptr<Method> method)
{
    auto name = method->GetName();
    m_methods.insert_or_assign(std::move(name), std::move(method));
}

Value MethodManager::Execute(std::string const& name, Value parameters) const
{
    try {
        Value result;
        Find(name).Execute(parameters, result);
        return result;
    } catch (AnyRpcException const&) {
        throw;
    } catch (std::exception const& error) {
        throw AnyRpcException(InternalError, error.what());
    } catch (...) {
        throw AnyRpcException(InternalError, "Unknown error in method " + name);
    }
}

Method& MethodManager::Find(std::string const& name) const
{
    auto const found = m_methods.find(name);
    if (found == m_methods.end()) {
        throw AnyRpcException(MethodNotFound, "Method not found: " + name);
    }
    return *found->second;
}

Value MethodManager::ListMethods(Value const& /*parameters*/) const
{
    Value::Array names;
    for (auto const& [name, method] : m_methods) {
        names.emplace_back(name);
    }
    return names;
}

Value MethodManager::MethodHelp(Value const& parameters) const
{
    return Find(parameters[0].GetString()).GetHelp();
}

Value MethodManager::MethodSignature(Value const& parameters) const
{
    // Methods declare no signatures; by convention that is said with this word.
    std::ignore = Find(parameters[0].GetString());
    return "undef";
}

Value MethodManager::Multicall(Value const& parameters) const
{
    Value::Array results;
    for (auto const& call : parameters[0].GetArray()) {
        try {
            results.emplace_back(Value::Array(1, ExecutePartOfMulticall(call)));
        } catch (AnyRpcException const& fault) {
            results.push_back(ToFaultValue(fault));
        }
    }
    return results;
}

Value MethodManager::ExecutePartOfMulticall(Value const& call) const
{
    auto const& name = call.GetMember("methodName").GetString();
    if (name == multicallName) {
        throw AnyRpcException(InvalidRequest, "A multicall cannot hold another");
    }
    return Execute(name, call.GetMember("params").GetArray());
}

Value ToFaultValue(AnyRpcException const& fault)
{
    return Value::Struct{{"faultCode", fault.GetCode()}, {"faultString", fault.GetMessage()}};
}

} // namespace anyrpc
