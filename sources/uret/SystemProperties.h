#pragma once

#include "libs/commons/VersionNumber.h"
#include "uret/ApplicationFlavour.h"

namespace qv::uret {

class EventQueueManager;

/// Gives every later event its time, and a description of the run, the application and the machine as they are now.
void addGpSuperProperties(EventQueueManager& queue, commons::VersionNumber const& version, ApplicationFlavour flavour);

} // namespace qv::uret
