#include "productdb/engine/scheduling/Network.h"

#include <algorithm>

namespace QV::FY3 {

Network& Network::get()
{
    static Network s_instance;
    return s_instance;
}

eServiceResult Network::init(unsigned int threads)
{
    if (m_service.getNumWorkers() != 0) {
        return eServiceAlreadyStarted;
    }
    m_numRequestedThreads = std::max(threads, 1U);
    m_service.start();
    return eServiceOk;
}

eServiceResult Network::deInit()
{
    if (m_service.getNumWorkers() == 0) {
        return eServiceNotStarted;
    }
    m_service.stop();
    setUserAgent({});
    return eServiceOk;
}

void Network::setProxy(std::string const& host, unsigned int port)
{
    std::scoped_lock const lock(m_mutex);
    m_proxy = {host, port};
}

Network::tProxy Network::getProxy() const
{
    std::scoped_lock const lock(m_mutex);
    return m_proxy;
}

void Network::setUserAgent(std::string const& userAgent)
{
    std::scoped_lock const lock(m_mutex);
    m_userAgent = userAgent;
}

std::string Network::getUserAgent() const
{
    std::scoped_lock const lock(m_mutex);
    return m_userAgent;
}

} // namespace QV::FY3
