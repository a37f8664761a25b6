#include "productdb/engine/operations/Operation.h"

#include "productdb/engine/operations/EngineBase.h"

#include <exception>

namespace QV::FY3 {

Operation::Operation(EngineBase& engine, PA::eEngineOperation kind)
    : m_engine(engine)
    , m_kind(kind)
{
}

void Operation::markRunning()
{
    m_state = eStateRunning;
}

PA::eError Operation::start()
{
    auto expected = eStateCreated;
    m_state.compare_exchange_strong(expected, eStateRunning);

    // Whoever is booked to wait for the end, such as a shut-down, must get it.
    auto result = PA::ERROR_UNKNOWN;
    try {
        result = startImpl();
    } catch (std::exception const& exception) {
        logFormatted(eLogError, "Operation {} could not start: {}", static_cast<unsigned int>(m_kind),
                     exception.what());
    } catch (...) {
        // Whatever else an operation throws must not leave it booked for ever either.
        logFormatted(eLogError, "Operation {} could not start: unknown exception", static_cast<unsigned int>(m_kind));
    }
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
    // An operation that ended itself and then failed its start has its result already.
    if (m_state.exchange(eStateDone) != eStateDone) {
        m_done.set_value(std::move(result));
    }
}

} // namespace QV::FY3
