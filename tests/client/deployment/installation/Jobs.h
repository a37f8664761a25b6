/*
 * Supplies the installation tests with ready-made jobs and with an installer queue that they
 * control by hand.
 */
#pragma once

#include "client/deployment/installation/InstallerManager.h"
#include "uret/application/tracking/EventContext.h"

#include <gmock/gmock.h>

namespace qv::test {

/// The job of a new full product in version 2.0.1.7.
inline cloud::client::InstallableArtifact job(QString const& name)
{
    using namespace cloud::client;
    // Each call draws a new UPID and installation ID, so two jobs of the same name stay distinct.
    // The path is only text: no file is created.
    return {.upid = {commons::randomUuid().bytes},
            .name = name,
            .type = ProductDownload::FullProduct,
            .version = {2, 0, 1, 7, true},
            .size = 1000,
            .path = "/downloads/" + name + ".pkg",
            .eventContext = std::make_shared<EventContext>(EventContext{.installationId = generateInstallationID()})};
}

/// Installs nothing: the test emits its signals.
class MockInstallerManager : public cloud::client::InstallerManager
{
public:
    MOCK_METHOD(void, enqueue, (std::vector<cloud::client::InstallableArtifact> const&), (override));
    MOCK_METHOD(bool, neverInstalledBefore, (), (const, override));
};

} // namespace qv::test
