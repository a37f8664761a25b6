#pragma once

#include "dravosdk/NamedType.h"

#include <string>

namespace dravo {

/// A product's UPID as the daemon writes it. The client neither parses nor checks it.
using ProductId = NamedType<std::string, struct ProductIdTag>;

/// The daemon's name for one download and the installation that follows it.
using DeploymentID = NamedType<std::string, struct DeploymentIDTag>;

} // namespace dravo
