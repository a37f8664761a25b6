#pragma once

#include "client/productstate/scans/IScans.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {

/// A scan without an action succeeds.
class MockScans : public IScans
{
public:
    MOCK_METHOD(QV::PA::eError, doProductInfoScan, (std::string const&), (const, override));
    MOCK_METHOD(QV::PA::eError, doProductScan, (), (const, override));
    MOCK_METHOD(QV::PA::eError, doProductScan, (commons::UPID const&), (const, override));
    MOCK_METHOD(OwnedProductsScanResult, doOwnedProductsScan, (sdk::Session&), (const, override));
};

} // namespace qv::cloud::client
