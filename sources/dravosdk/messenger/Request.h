#pragma once

#include "dravosdk/messenger/DravoMessageFwd.h"
#include "dravosdk/messenger/IConnection.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace dravo::messenger {

using ConnectionFactory = std::function<std::shared_ptr<IConnection>(zmq::context_t&)>;

/// Tries to start the daemon, and tells whether waiting once more is worth it.
using RelaunchPredicate = std::function<bool()>;

/// Runs one exchange on a thread and a connection of its own, so that no request waits for, or receives, another's
/// reply. When `timeout` runs out and `relaunch`, which may be empty, returns true, it waits `relaunchTimeout` more.
/// The request is never sent twice: it stays in the router's queue until a daemon listens.
///
/// The future rethrows `TimeoutException`, `CommunicationException`, or `zmq::error_t` for a lack of resources.
[[nodiscard]] std::future<DravoMessage> request(std::shared_ptr<zmq::context_t> context, ConnectionFactory factory,
                                                DravoMessage const& message, std::chrono::milliseconds timeout,
                                                std::chrono::milliseconds relaunchTimeout,
                                                RelaunchPredicate const& relaunch);

} // namespace dravo::messenger
