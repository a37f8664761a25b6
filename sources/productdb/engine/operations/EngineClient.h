#pragma once

#include "productdb/common/ClientBase.h"
#include "productdb/engine/operations/OperationManager.h"

namespace QV::FY3 {

/// Turns the operation manager's messages into those of the library. Called on the operation's strand.
class EngineClient : public OperationManager::Client
{
public:
    void onOperationMsg(OperationManager::tOperationInfo info, Operation2::eMessage message, unsigned int value,
                        Operation2::tMessageData const& data) override;

    virtual void forwardOperationMessage(PA::tMessageInfo const& info, PA::eError error,
                                         PA::OperationData const& data) = 0;
};

} // namespace QV::FY3
