#pragma once

#include <string>
#include <utility>

namespace anyrpc {

/// The fault codes that XML-RPC servers have agreed on, and one of ours from the range left to servers.
enum FaultCode : int
{
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ValueAccess = -32000,
};

/// A failure that reaches the caller as a fault. It is deliberately no `std::exception`, so that a method can catch
/// those and still let a fault pass.
class AnyRpcException final
{
public:
    AnyRpcException(int code, std::string message)
        : m_code(code)
        , m_message(std::move(message))
    {
    }

    [[nodiscard]] int GetCode() const { return m_code; }
    [[nodiscard]] std::string const& GetMessage() const { return m_message; }

private:
    int m_code;
    std::string m_message;
};

} // namespace anyrpc
