#pragma once

#include "client/cloud/api/HalvexApi.h"
#include "sdk/ApiException.h"
#include "sdk/Exception.h"

namespace qv::cloud::client {

/// A failure with the exception's whole text.
HalvexApi::Result createResultFromException(sdk::Exception const& exception);

/// A failure with what the server wrote for the user. What it wrote for developers is only logged.
HalvexApi::Result createResultFromException(sdk::ApiException const& exception);

} // namespace qv::cloud::client
