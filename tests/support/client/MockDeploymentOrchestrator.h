#pragma once

#include "client/deployment/orchestration/DeploymentOrchestrator.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {

/// For seeing which deployment a button or a keyword asks for, without downloading or installing anything.
class MockDeploymentOrchestrator : public DeploymentOrchestrator
{
public:
    MOCK_METHOD(void, deploy, (commons::DownloadID const&), (override));
    MOCK_METHOD(void, deployAllFromNotInstalled, (), (override));
    MOCK_METHOD(void, deployAllFromAvailableUpdates, (), (override));
    MOCK_METHOD(void, pause, (commons::UPID const&), (override));
    MOCK_METHOD(void, cancel, (commons::UPID const&), (override));
};

} // namespace qv::cloud::client
