#pragma once

#include "libs/httptransport/Transport.h"
#include "sdk/Client.h"
#include "standins/cloud/Cloud.h"
#include "standins/packages/ScratchFolder.h"

#include <cstddef>
#include <memory>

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
    /// What the test's calls go through, this cloud's or another's.
    [[nodiscard]] qv::httptransport::Transport& transport() const { return *m_transport; }

    /// A new session of the demo account, for which no request is recorded.
    [[nodiscard]] qv::cloud::sdk::Session demoSession();

private:
    std::unique_ptr<qv::httptransport::Transport> const m_transport = std::make_unique<qv::httptransport::Transport>();
};

} // namespace qv::test
