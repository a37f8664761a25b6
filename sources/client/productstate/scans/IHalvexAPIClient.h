#pragma once

#include "libs/commons/UPID.h"
#include "sdk/Session.h"

#include <set>

namespace qv::cloud::client {

/// Asks the cloud what an account owns. Safe to call from any thread.
class IHalvexAPIClient
{
public:
    virtual ~IHalvexAPIClient() = default;

    /// Blocks until the cloud has answered. Empty after any failure.
    [[nodiscard]] virtual std::set<commons::UPID> retrieveOwnedProducts(sdk::Session& session) const = 0;
};

} // namespace qv::cloud::client
