/*
 * Joins the two shared function objects through which an install record travels: the sender
 * converts it to an event, and `defaultPost` queues that with a null tag.
 */
#include "uret/application/tracking/Send.h"

#include "uret/Uret.h"

#include <utility>

namespace tracking {

Post const defaultPost = [](qv::uret::Event&& event) { qv::uret::enqueue(std::move(event), nullptr); };

} // namespace tracking

namespace qv::cloud::client {

using tracking::installation::StartInstallationEvent;

tracking::Sender<StartInstallationEvent> const sendInstallFunction = tracking::defaultSender<StartInstallationEvent>();

} // namespace qv::cloud::client
