#pragma once

#include "robot/anyrpc/Method.h"

#include <string>
#include <utility>

namespace qv::robot::detail {

/// An XML-RPC method that hands the parameters and the result on to a handler.
template <typename Handler>
class RPCMethod final : public anyrpc::Method
{
public:
    RPCMethod(std::string name, std::string help, Handler handler)
        : Method(std::move(name), std::move(help))
        , m_handler(std::move(handler))
    {
    }

    void Execute(anyrpc::Value& parameters, anyrpc::Value& result) override { m_handler(parameters, result); }

private:
    Handler m_handler;
};

} // namespace qv::robot::detail
