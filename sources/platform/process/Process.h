#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace qv::platform {

/// The descriptor under which a program that `startDetached` starts gets what it is handed.
inline constexpr int handedDescriptor = 3;

/// Starts the program at that real path in a process session of its own, so that it outlives us, and does not wait for
/// it. It gets our standard streams, and `handedOn`, when valid, as `handedDescriptor`: what is held through that, such
/// as a lock, stays held while the program keeps it. False when it could not be executed. Safe to call from any thread.
[[nodiscard]] bool startDetached(boost::filesystem::path const& program, std::vector<std::string> const& arguments,
                                 FileDescriptor const& handedOn = {});

/// From now on a program that some library starts by forking, as Qt does the browser, inherits only our standard
/// streams and what that library hands to it. Call it once, early in `main`.
void keepDescriptorsFromForkedPrograms();

/// The user whose rights we have.
[[nodiscard]] unsigned effectiveUser();

/// Lets every thread reuse the memory that another has freed. Otherwise each of our many threads keeps, for good, as
/// much as it ever needed at once. Call it before the first thread starts.
void shareHeapAmongThreads();

} // namespace qv::platform
