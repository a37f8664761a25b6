#pragma once

#include "productdb/engine/scheduling/IOService.h"

#include <atomic>
#include <mutex>
#include <string>

namespace QV::FY3 {

/// The engine's network service: its proxy, its user agent and one worker thread.
/// `init` and `deInit` belong to one thread; the rest is safe to call from any.
class Network final
{
public:
    struct tProxy
    {
        std::string host;
        unsigned int port = 0;
    };

    static Network& get();

    /// Starts one worker, however many are asked for.
    [[nodiscard]] eServiceResult init(unsigned int threads);

    /// Forgets the user agent, but not the proxy.
    eServiceResult deInit();

    void setProxy(std::string const& host, unsigned int port);
    [[nodiscard]] tProxy getProxy() const;

    void setUserAgent(std::string const& userAgent);
    [[nodiscard]] std::string getUserAgent() const;

private:
    Network() = default;

    mutable std::mutex m_mutex;
    tProxy m_proxy;
    std::string m_userAgent;
    std::atomic<unsigned int> m_numRequestedThreads = 4;
    IOService m_service;
};

} // namespace QV::FY3
