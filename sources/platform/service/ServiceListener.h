#pragma once

#include "platform/PropertyList.h"
#include "platform/TemporaryFolder.h"
#include "platform/files/FileDescriptor.h"
#include "platform/service/CodeSignature.h"

#include <functional>
#include <optional>

namespace qv::platform {

/// Makes the root that holds the running service this process's root and working folder, and uses its tools and a
/// temporary folder of the service's own, which lives as long as what it returns. A service calls it first. Nothing,
/// with nothing changed, for a program that is not installed in a root.
[[nodiscard]] std::optional<TemporaryFolder> enterServiceRoot();

/// The service's end of its connections. It has no thread of its own.
class ServiceListener
{
public:
    struct Handlers
    {
        /// Whether a peer is served: asked for the process that makes a connection, and again for the one that wrote
        /// each message, since a connection can be inherited or passed on. A refused connection is closed, with what
        /// it sent unanswered. A message that came from no single process that the kernel named is asked about as a
        /// peer without a process.
        std::function<bool(Peer const& peer)> admit;
        /// The listener was woken by something that gave no new connection.
        std::function<void()> unexpectedEvent;
        /// The reply, if the request is to get one. What is not a dictionary never arrives here.
        std::function<std::optional<PropertyMap>(PropertyMap const& request)> answer;
    };

    /// Takes over the socket that the process was launched with. Nothing when it was started in some other way.
    [[nodiscard]] static std::optional<ServiceListener> checkIn();

    /// Serves one request at a time, over all connections. Returns only when the root has been deleted, since nobody
    /// could reach or stop the service after that.
    void run(Handlers const& handlers) &&;

private:
    ServiceListener();

    FileDescriptor m_socket;
    FileDescriptor m_processFile;
};

} // namespace qv::platform
