/*
 * Mocks a scan of the installed products: unless a test sets an action, `products` is empty and
 * `refreshing` false, and the number of arguments tells the `refresh` overloads apart.
 */
#pragma once

#include "client/productstate/installed/InstalledProductsScan.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {

/// For seeing when a rescan is asked for.
class MockInstalledProductsScan : public InstalledProductsScan
{
public:
    MOCK_METHOD(QVector<InstalledProductsScanProduct>, products, (), (const, override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(void, refresh, (commons::UPID const&), (override));
    MOCK_METHOD(bool, refreshing, (), (const, override));
    MOCK_METHOD(Status, status, (), (const, override));
};

} // namespace qv::cloud::client
