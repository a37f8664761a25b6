#pragma once

#include "uret/Event.h"
#include "uret/application/Telemetry.h"

namespace qv::cloud::client {

/// The usage events behind the application's reports. An enumerator without a text of its own reads "Unknown".
[[nodiscard]] uret::Event toURETEvent(Telemetry::InstallationEvent const& record);
[[nodiscard]] uret::Event toURETEvent(Telemetry::RelocationEvent const& record);
[[nodiscard]] uret::Event toURETEvent(Telemetry::BatchRelocationEvent const& record);

} // namespace qv::cloud::client
