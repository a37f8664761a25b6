#pragma once

#include "sdk/Client.h"
#include "standins/cloud/Cloud.h"
#include "standins/packages/ScratchFolder.h"

#include <cstddef>

namespace qv::test {

namespace detail {

/// A base and not a member, so that the folder is there before the cloud starts and until it has stopped.
struct CloudState
{
    standins::packages::ScratchFolder stateFolder;
};

} // namespace detail

/// A fresh stand-in cloud for one test, which fails if the cloud got a request that breaks the protocol.
class StrictCloud : private detail::CloudState, public standins::cloud::Cloud
{
public:
    explicit StrictCloud(std::size_t generatedProducts = 0);
    ~StrictCloud();

    [[nodiscard]] qv::cloud::sdk::ClientConfiguration clientConfiguration() const;
    [[nodiscard]] qv::cloud::sdk::Client client() const;

    /// A new session of the demo account, for which no request is recorded.
    [[nodiscard]] qv::cloud::sdk::Session demoSession();
};

} // namespace qv::test
