#pragma once

#include "productdb/common/ClientBase.h"
#include "productdb/common/SupportsLogging.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace QV::FY3 {

class EngineBase;

/// Work that runs once, on a thread of its own making, and reports to one client through the engine.
class Operation : public SupportsLogging
{
public:
    enum eState : std::uint32_t
    {
        eStateCreated = 0,
        eStateRunning = 1,
        eStateAbortRequested = 2,
        eStateDone = 3,
    };

    Operation(EngineBase& engine, PA::eEngineOperation kind);
    Operation(Operation const&) = delete;
    Operation& operator=(Operation const&) = delete;

    /// Counts the operation as running from now on, so that an abort is heard even before `start` runs it.
    void markRunning();

    /// Runs `startImpl`, which may report and even end the operation before it returns. A failed start ends the
    /// operation without a message of its own.
    [[nodiscard]] PA::eError start();

    /// Only asks: `wait` says whether the caller is going to wait for the end. Safe to call from any thread, as are
    /// the getters.
    virtual void abort(bool wait);

    /// Blocks until the last message has been handed over, and gives its result.
    PA::eError waitUntilDone() const;

    /// The engine no longer counts this operation as running, and is about to tell its client: the moment to let go
    /// of whatever the client's next step needs.
    virtual void onRetired() {}

    [[nodiscard]] std::uint32_t getID() const { return m_id; }
    [[nodiscard]] PA::eEngineOperation getKind() const { return m_kind; }
    [[nodiscard]] eState getState() const { return m_state; }

protected:
    virtual PA::eError startImpl() = 0;

    /// `progress` may be null.
    void onProgress(std::string const& text, std::unique_ptr<PA::tProgressData> progress);

    /// Only the first call counts.
    void onOperationDone(PA::eError error, PA::OperationData const& data = {});

private:
    struct tResult
    {
        PA::eError error;
        PA::OperationData data;
    };

    void finish(tResult result);

    static inline std::atomic<std::uint32_t> s_uNextOperationID = 10000;

    std::uint32_t const m_id = s_uNextOperationID++;
    EngineBase& m_engine;
    PA::eEngineOperation const m_kind;
    std::atomic<eState> m_state = eStateCreated;
    std::promise<tResult> m_done;
    std::shared_future<tResult> const m_result = m_done.get_future();
};

} // namespace QV::FY3
