#pragma once

#include <vector>

namespace qv::cloud::sdk {

/// The body of a request or a reply.
using Bytes = std::vector<unsigned char>;

} // namespace qv::cloud::sdk
