#pragma once

#include "standins/cloud/Cloud.h"
#include "standins/cloud/Reply.h"

namespace standins::cloud {

/// Answers a client's request from its endpoint, unless `fault` has an answer of its own. A request that breaks the
/// protocol is refused and recorded as a violation.
[[nodiscard]] Reply answerApiRequest(Cloud& cloud, Request const& request, Fault const& fault);

} // namespace standins::cloud
