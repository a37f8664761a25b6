#pragma once

#include "uret/Event.h"
#include "uret/application/tracking/InstallationEvents.h"

#include <functional>

namespace tracking {

/// Takes a finished usage event.
using Post = std::function<void(qv::uret::Event)>;

/// How a service is given its way to report one kind of record.
template <typename Record>
using Sender = std::function<void(Record)>;

/// Queues the event with the usage-event library. Safe to call from any thread.
extern Post const defaultPost;

/// Throws `std::bad_function_call` when `post` is empty.
template <typename Record>
void send(Record const& record, Post const& post)
{
    post(toEvent(record));
}

/// The sender that a service uses unless it is given another.
template <typename Record>
[[nodiscard]] Sender<Record> defaultSender()
{
    return [](Record const& record) { tracking::send(record, defaultPost); };
}

} // namespace tracking

namespace qv::cloud::client {

/// The installer queue's sender.
extern tracking::Sender<tracking::installation::StartInstallationEvent> const sendInstallFunction;

} // namespace qv::cloud::client
