#include "productdb/engine/operations/Operation.h"

#include "productdb/engine/operations/EngineBase.h"

namespace QV::FY3 {

Operation::Operation(EngineBase& engine, PA::eEngineOperation kind)
    : m_engine(engine)
    , m_kind(kind)
{
}

PA::eError Operation::start()
{
    m_state = eStateRunning;
    auto const result = startImpl();
    if (result != PA::ERROR_NO_ERROR) {
        finish({result, {}});
    }
    return result;
}

void Operation::abort(bool /*wait*/)
{
    auto expected = eStateRunning;
    m_state.compare_exchange_strong(expected, eStateAbortRequested);
}

PA::eError Operation::waitUntilDone() const
{
    return m_result.get().error;
}

void Operation::onProgress(std::string const& text, std::unique_ptr<PA::tProgressData> progress)
{
    PA::OperationData data;
    data.text = text;
    if (progress) {
        data.setPayload(*progress);
    }
    m_engine.onOperationMsg(*this, PA::eEventProgress, PA::ERROR_NO_ERROR, data);
}

void Operation::onOperationDone(PA::eError error, PA::OperationData const& data)
{
    if (m_state == eStateDone) {
        return;
    }
    if (auto const kind = static_cast<unsigned int>(m_kind); error != PA::ERROR_NO_ERROR) {
        logFormatted(eLogError, "Operation {} failed: {}", kind, data.text);
    } else {
        logFormatted(eLogEvent, "Operation {} succeeded", kind);
    }
    m_engine.onOperationMsg(*this, PA::eEventFinished, error, data);
    finish({error, data});
}

void Operation::finish(tResult result)
{
    m_state = eStateDone;
    m_done.set_value(std::move(result));
}

} // namespace QV::FY3
