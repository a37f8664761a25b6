#pragma once

#include <sys/types.h>

#include <functional>

namespace qv::test {

/// Runs `work` on a thread of its own that lacks the system administrator's rights over files: to pass over their
/// modes, to change files of others and to make devices. The threads that it starts and the programs that they start,
/// a helper launched for it among them, lack them too. So a test run as root sees what a user who is not root would.
/// Where we have none of these rights anyway, `work` runs as it is.
void runAsAnOrdinaryUser(std::function<void()> const& work);

/// Whether the process lacks all of those rights, as `runAsAnOrdinaryUser` leaves the programs that it starts.
[[nodiscard]] bool lacksAdministratorRightsOverFiles(pid_t process);

} // namespace qv::test
