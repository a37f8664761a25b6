#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/service/Service.h"

#include <optional>

// Launch on demand: one process for each service and root. Safe to call from any thread and process.
namespace qv::platform {

/// The descriptors that a service is launched with, after its standard streams.
namespace launchDescriptor {
inline constexpr int listener = 3;
inline constexpr int processFile = 4;
} // namespace launchDescriptor

/// A non-blocking socket to the service, which is launched unless it runs. Invalid when the service is not installed or
/// cannot be executed.
[[nodiscard]] FileDescriptor connectToService(Service const& service);

/// The service's process, if it runs.
[[nodiscard]] std::optional<int> serviceProcess(Service const& service);

/// Ends the service and the commands that it runs, and returns once it has gone. It stays installed.
void stopService(Service const& service);

} // namespace qv::platform
