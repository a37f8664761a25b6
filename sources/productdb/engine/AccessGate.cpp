#include "productdb/engine/AccessGate.h"

namespace QV::FY3 {

bool AccessGate::pass(bool wait) const
{
    std::unique_lock lock(m_mutex);
    return awaitOpen(lock, wait);
}

AccessGate::Hold AccessGate::hold(bool wait)
{
    std::unique_lock lock(m_mutex);
    if (!awaitOpen(lock, wait)) {
        return {};
    }
    m_closed = true;
    return Hold(this);
}

bool AccessGate::awaitOpen(std::unique_lock<std::mutex>& lock, bool wait) const
{
    if (wait) {
        m_opened.wait(lock, [this] { return !m_closed; });
    }
    return !m_closed;
}

void AccessGate::tOpener::operator()(AccessGate* gate) const
{
    std::scoped_lock const lock(gate->m_mutex);
    gate->m_closed = false;
    gate->m_opened.notify_all();
}

} // namespace QV::FY3
