#pragma once

#include "tests/support/robot/RemoteClient.h"

#include <gmock/gmock.h>

namespace qv::robot::test {

/// A started server and one client of it.
class ServerFixture : public testing::Test
{
protected:
    static server& started(server& remote)
    {
        remote.start(0);
        return remote;
    }

    static int faultCode(Value const& reply) { return reply.GetMember("faultCode").GetInt(); }

    server remote;
    RemoteClient client{started(remote)};
};

} // namespace qv::robot::test
