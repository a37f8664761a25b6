/*
 * Runs a cloud on a scratch folder, hands out clients that reach it, and checks its log at the
 * end.
 */
#include "tests/support/cloud/StrictCloud.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

namespace qv::test {

StrictCloud::StrictCloud(std::size_t generatedProducts)
    : CloudState{standins::packages::ScratchFolder{boost::filesystem::temp_directory_path()}}
    , Cloud({.stateFolder = stateFolder.path(), .generatedProducts = generatedProducts})
{
}

StrictCloud::~StrictCloud()
{
    // The `Cloud` base still exists here, so its log can be read.
    EXPECT_THAT(log().violations(), testing::IsEmpty());
}

qv::cloud::sdk::ClientConfiguration StrictCloud::clientConfiguration() const
{
    // The transport is only borrowed, so the configuration must not outlive this object.
    return {.scheme = scheme, .host = host, .port = port(), .transport = m_transport.get()};
}

qv::cloud::sdk::Client StrictCloud::client() const
{
    return {appToken(), clientConfiguration()};
}

qv::cloud::sdk::Session StrictCloud::demoSession()
{
    // Issued directly at the account store, without a log-in call.
    auto const tokens = accounts().issueTokens(standins::cloud::demoEmail);
    return {tokens.access, tokens.refresh};
}

} // namespace qv::test
