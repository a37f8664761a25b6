#pragma once

#include "standins/cloud/Cloud.h"
#include "standins/cloud/Reply.h"

namespace standins::cloud {

inline constexpr auto controlPrefix = "/control/";

/// Does for a test in another process what `Cloud`'s own interface does for one in this process. README.md lists the
/// commands. They are neither recorded nor met by faults.
[[nodiscard]] Reply answerControlRequest(Cloud& cloud, Request const& request);

} // namespace standins::cloud
