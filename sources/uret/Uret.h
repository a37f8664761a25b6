#pragma once

#include "libs/commons/VersionNumber.h"
#include "uret/ApplicationFlavour.h"
#include "uret/Event.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <string>

/// The usage-event library: events are queued here, and one background thread posts them to the tracking service.
///
/// Nothing reports a failure: what cannot be sent is tried again, at the latest in the next run. The setup functions,
/// `init` and `deInit` belong to the main thread; everything else is safe from any thread and never waits for the
/// network.
namespace qv::httptransport {
class Transport;
}

namespace qv::uret {

/// Keeps up to `maxEvents` unsent events in `file`, an absolute path, between runs. Call it before `init`.
void configureOfflineCache(boost::filesystem::path file, std::size_t maxEvents);

/// Whether `deInit` queues "Application end" by itself, as it does by default.
void setAutomaticEndEvent(bool enabled);

/// Starts a run and queues "Application start". `configurationName` names the library's preference domain. The run's
/// requests go through `transport`, which must outlive it. Must not be called again before `deInit`.
void init(std::string const& configurationName, commons::VersionNumber const& version, ApplicationFlavour flavour,
          bool addSystemProperties, httptransport::Transport& transport);

/// Ends the run. Waiting events get a moment to go out; those that remain go to the offline cache. When it returns,
/// nothing goes through the run's transport any more.
void deInit();

/// Queues the event unless the user has opted out. `tag` is handed to the dynamic super properties.
void enqueue(Event event, void* tag);

/// Adds a property to every later event that does not set one of that name itself.
void addSuperProperty(std::string const& name, Value value);

/// While transfers are not allowed, events collect in the queue.
void setTransferAllowed(bool allowed);

/// True unless the user has opted out.
[[nodiscard]] bool isApplicationOptedIn();

/// Stores the user's consent. Opting out queues a last "Opt out" event; what is already queued is still sent.
void setApplicationOptIn(bool optIn);

[[nodiscard]] Event makeStartEvent();
[[nodiscard]] Event makeEndEvent();
[[nodiscard]] Event makeOptOutEvent();

} // namespace qv::uret
