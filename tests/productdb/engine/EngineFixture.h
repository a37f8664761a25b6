#pragma once

#include "libs/qvlibs/gp/Application.h"
#include "productdb/engine/Engine.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/products/Installations.h"
#include "tests/support/products/library/ScanClient.h"

#include <gmock/gmock.h>

namespace QV::FY3 {

/// A fresh engine on a fresh root, not initialised yet.
class EngineFixture : public testing::Test
{
protected:
    EngineFixture()
    {
        GP::init();
        engine.setPrivilegedPreferences(qv::test::directPreferences());
    }

    /// Initialises the engine if need be, and runs a complete scan without a client.
    void scan()
    {
        ASSERT_EQ(engine.init(), PA::ERROR_NO_ERROR);
        ASSERT_EQ(engine.startCompleteScan(nullptr, id, true), PA::ERROR_NO_ERROR);
    }

    /// The answer of a query that has to succeed, whose last parameters are the answer and the wait flag.
    template <typename Value, typename Query, typename... Arguments>
    Value answer(Query query, Arguments const&... arguments)
    {
        Value value{};
        EXPECT_EQ((engine.*query)(arguments..., value, false), PA::ERROR_NO_ERROR);
        return value;
    }

    qv::test::RootWithTemporaryFolder root;
    qv::test::ScanClient client;
    Engine engine;
    unsigned int id = 0;
};

} // namespace QV::FY3
