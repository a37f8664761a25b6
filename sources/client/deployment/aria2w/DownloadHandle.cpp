/*
 * Forwards to the implementation that copies of a handle share. A default-constructed handle has
 * none: stopping it does nothing, and starting it returns `Unknown` without any callback.
 */
#include "client/deployment/aria2w/DownloadHandle.h"

#include "client/deployment/aria2w/DownloadHandleImpl.h"

namespace qv::aria2w {

DownloadHandle::DownloadHandle(std::shared_ptr<DownloadHandleImpl> impl)
    : m_impl(std::move(impl))
{
}

DownloadResult DownloadHandle::start()
{
    return m_impl ? m_impl->start() : DownloadResult{Error::Unknown};
}

void DownloadHandle::stop()
{
    if (m_impl) {
        m_impl->stop();
    }
}

void DownloadHandle::stop_and_remove_artifact()
{
    if (m_impl) {
        m_impl->stop_and_remove_artifact();
    }
}

} // namespace qv::aria2w
