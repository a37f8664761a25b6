#pragma once

#include <zmq.hpp>

#include <memory>

namespace dravo::messenger {

/// A ZeroMQ context that requests in flight keep alive. Destroying this owner shuts the context down, which fails
/// every wait on its sockets at once and refuses new ones; the last holder then frees it.
class SharedContext
{
public:
    SharedContext() = default;
    ~SharedContext() { m_context->shutdown(); }

    SharedContext(SharedContext const&) = delete;
    SharedContext& operator=(SharedContext const&) = delete;

    [[nodiscard]] zmq::context_t& get() const { return *m_context; }
    [[nodiscard]] std::shared_ptr<zmq::context_t> share() const { return m_context; }

private:
    std::shared_ptr<zmq::context_t> m_context = std::make_shared<zmq::context_t>();
};

} // namespace dravo::messenger
