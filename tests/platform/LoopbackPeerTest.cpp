#include "platform/network/LoopbackPeer.h"
#include "platform/files/FileDescriptor.h"

#include "tests/platform/LoopbackSockets.h"
#include "tests/support/ListenerOfAnotherUser.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace qv::platform {
namespace {

using test::ListenerOfAnotherUser;

struct Case
{
    char const* holder;
    std::uint16_t port;
    unsigned owner;
};

TEST(LoopbackPeer, NamesTheUserWhoseListenerTookTheConnectionFromEitherSource)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    ListenerOfAnotherUser const theirs;
    auto const ours = test::listenOnLoopback();
    // Its connections from IPv4 are sockets of IPv6, for addresses that stand for ours.
    auto const oursForBothFamilies = test::listenOnLoopback(test::Families::Both);

    for (auto const& [holder, port, owner] :
         {Case{"theirs", theirs.port(), ListenerOfAnotherUser::user}, Case{"ours", ours.port, ::geteuid()},
          Case{"ours for both families", oursForBothFamilies.port, ::geteuid()}}) {
        SCOPED_TRACE(holder);
        auto const connection = test::connectToLoopback(port);
        auto const ends = endsOf(connection.get());
        ASSERT_TRUE(ends);
        EXPECT_EQ(ends->remotePort, htons(port));

        EXPECT_EQ(loopbackPeerOwner(connection.get()), owner);
        EXPECT_EQ(peerOwnerFromSocketDiagnostics(*ends), owner);
        EXPECT_EQ(peerOwnerFromConnectionTable(*ends), owner);
    }
}

TEST(LoopbackPeer, NamesNobodyForEndsThatNoConnectionHas)
{
    // The kernel's lookup falls back to the listener on the port when no connection matches; that listener is not
    // the peer of the connection that was asked about.
    auto const ours = test::listenOnLoopback();
    auto const connection = test::connectToLoopback(ours.port);
    auto madeUp = *endsOf(connection.get());
    madeUp.localPort = htons(ntohs(madeUp.localPort) + 1);
    EXPECT_EQ(peerOwnerFromSocketDiagnostics(madeUp), std::nullopt);
    EXPECT_EQ(peerOwnerFromConnectionTable(madeUp), std::nullopt);

    FileDescriptor const unconnected(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_EQ(loopbackPeerOwner(unconnected.get()), std::nullopt);
    EXPECT_EQ(loopbackPeerOwner(ours.listener.get()), std::nullopt);
}

} // namespace
} // namespace qv::platform
