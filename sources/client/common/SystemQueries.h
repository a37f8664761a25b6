#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

// What the application needs to know about the system that it runs on. Safe to call from any thread.
namespace qv::cloud::client {

commons::VersionNumber osVersionAsVersionNumber();

/// Whether the system is a macOS 10 that no longer runs 32-bit code.
bool isOnly64BitSupportingOSX();

/// 1 when the process runs translated on an Apple-silicon machine, otherwise 0.
int isRunningInRosettaMode();

/// Whether the install medium of this bundle needs its content copied by hand on macOS 10.15.
bool upidInOsx1015HddWorkaroundWhitelist(commons::UPID const& bundle);

} // namespace qv::cloud::client
