/*
 * Sets both flags in the call that creates the descriptor, so that no other thread can fork and
 * exec before they apply.
 */
#include "platform/TcpSocket.h"

#include <sys/socket.h>

namespace qv::platform {

namespace {

constexpr int socketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

} // namespace

FileDescriptor openTcpSocket()
{
    return FileDescriptor(::socket(AF_INET, SOCK_STREAM | socketFlags, 0));
}

FileDescriptor acceptConnection(int listener)
{
    return FileDescriptor(::accept4(listener, nullptr, nullptr, socketFlags));
}

} // namespace qv::platform
