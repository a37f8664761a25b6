#pragma once

#include "sdk/ClientConfiguration.h"

namespace qv::cloud::client {

class Configuration;

/// Where and how the settings say that the cloud is reached. Safe to call from any thread.
sdk::ClientConfiguration apiClientConfig(Configuration const& configuration, httptransport::Transport& transport,
                                         std::stop_token shutdown = {});

} // namespace qv::cloud::client
