#pragma once

#include "robot/anyrpc/Method.h"
#include "robot/anyrpc/MethodManager.h"

#include <memory>

namespace qv::fuzz {

/// The methods of an automation server that has one of its own, "echo", which answers with its parameters.
inline anyrpc::MethodManager const& echoMethods()
{
    class Echo final : public anyrpc::Method
    {
    public:
        Echo()
            : Method("echo", "Answers with its parameters.")
        {
        }

        void Execute(anyrpc::Value& parameters, anyrpc::Value& result) override { result = parameters; }
    };

    static auto const methods = [] {
        auto created = std::make_unique<anyrpc::MethodManager>();
        created->AddMethod(std::make_unique<Echo>());
        return created;
    }();
    return *methods;
}

} // namespace qv::fuzz
