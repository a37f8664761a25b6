#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace QV::FY3 {

/// A user of the task scheduler, whose handlers run one at a time and in the order of posting.
/// Safe to call from any thread.
class Task
{
public:
    Task();
    virtual ~Task();

    /// False when the scheduler grants no service.
    virtual bool init();
    virtual void deInit();

    [[nodiscard]] std::uint32_t getID() const { return m_id; }
    [[nodiscard]] bool hasService() const;

protected:
    /// False, and the handler is dropped, without a service.
    bool post(std::function<void()> handler);

private:
    struct tStrand;

    static inline std::atomic<std::uint32_t> s_uNextID = 1;

    std::uint32_t const m_id = s_uNextID++;
    mutable std::mutex m_strandMutex;
    std::unique_ptr<tStrand> m_strand;
};

} // namespace QV::FY3
