#pragma once

#include "helpertool/common/Common.h"

// The requests that are carried out by a system tool. One that gives no command line runs nothing and fails.
namespace qv::cloud::helper {

[[nodiscard]] DefaultsReadResponse defaultsReadHandler(DefaultsReadRequest const& request);
template <typename Value>
[[nodiscard]] SimpleResponse defaultsWriteHandler(DefaultsWriteRequest<Value> const& request);
[[nodiscard]] SimpleResponse defaultsDeleteHandler(DefaultsDeleteRequest const& request);
[[nodiscard]] SimpleResponse extractArchiveHandler(ExtractArchiveRequest const& request);
[[nodiscard]] SimpleResponse expandPackageHandler(ExpandPackageRequest const& request);

} // namespace qv::cloud::helper
