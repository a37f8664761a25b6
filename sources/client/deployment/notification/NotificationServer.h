#pragma once

#include "libs/commons/UPID.h"

#include <memory>

namespace qv::cloud::client {

/// Publishes news for other applications on this machine, over ZeroMQ on 127.0.0.1:7865. Any local user may
/// subscribe, so a subscriber that sends more than a subscription needs is dropped. When that port is taken, nobody
/// hears the news. Use it from one thread at a time.
class NotificationServer
{
public:
    /// @throws std::exception when the socket cannot be created.
    NotificationServer();
    ~NotificationServer();

    /// Publishes two frames: "productInstallationDone" and the UPID's text.
    void productInstallationDone(commons::UPID const& upid);

private:
    struct Publisher;
    std::unique_ptr<Publisher> m_publisher;
};

} // namespace qv::cloud::client
