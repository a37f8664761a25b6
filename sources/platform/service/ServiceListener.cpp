#include "platform/service/ServiceListener.h"

#include "platform/Root.h"
#include "platform/detail/FileWatch.h"
#include "platform/detail/MessageServer.h"
#include "platform/service/Launcher.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace qv::platform {

namespace {

template <typename Value>
std::optional<Value> socketOption(int socket, int option)
{
    Value value{};
    socklen_t size = sizeof value;
    return ::getsockopt(socket, SOL_SOCKET, option, &value, &size) == 0 ? std::optional(value) : std::nullopt;
}

bool keepFromChildren(int descriptor)
{
    return ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

bool isDeleted(FileDescriptor const& file)
{
    struct stat status = {};
    return ::fstat(file.get(), &status) == 0 && status.st_nlink == 0;
}

} // namespace

bool enterServiceRoot()
{
    // The name that we were executed by, not the resolved one: a root behind a link must be spelt as its clients do.
    boost::filesystem::path const program(reinterpret_cast<char const*>(::getauxval(AT_EXECFN)));
    auto const folder = program.parent_path();
    auto const serviceRoot = folder.parent_path().parent_path();
    if (!program.is_absolute() || folder != serviceRoot / "Library" / "PrivilegedHelperTools"
        || ::chdir(serviceRoot.c_str()) != 0) {
        return false;
    }
    ::setenv("PORTAVO_ROOT", serviceRoot.c_str(), 1);
    ::umask(S_IWGRP | S_IWOTH);
    useRootTools();
    return true;
}

ServiceListener::ServiceListener()
    : m_socket(launchDescriptor::listener)
    , m_processFile(launchDescriptor::processFile)
{
}

std::optional<ServiceListener> ServiceListener::checkIn()
{
    if (socketOption<int>(launchDescriptor::listener, SO_ACCEPTCONN) != 1
        || !keepFromChildren(launchDescriptor::listener) || !keepFromChildren(launchDescriptor::processFile)) {
        return std::nullopt;
    }
    return ServiceListener();
}

void ServiceListener::run(Handlers const& handlers) &&
{
    auto const admit = [&](FileDescriptor const& client) {
        auto const credentials = socketOption<ucred>(client.get(), SO_PEERCRED);
        if (!credentials) {
            handlers.unexpectedEvent();
            return false;
        }
        return handlers.admit({.process = credentials->pid, .user = credentials->uid});
    };
    detail::MessageServer server(std::move(m_socket), {.admit = admit, .answer = handlers.answer});

    detail::FileWatch const watch;
    watch.add("/proc/self/fd/" + std::to_string(m_processFile.get()), IN_ATTRIB);
    while (!isDeleted(m_processFile)) {
        server.serveUntilReadable({watch.descriptor()});
        watch.takeEvents();
    }
}

} // namespace qv::platform
