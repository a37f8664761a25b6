#include "platform/service/ServiceListener.h"

#include "platform/Root.h"
#include "platform/detail/FileWatch.h"
#include "platform/detail/MessageChannel.h"
#include "platform/detail/MessageServer.h"
#include "platform/detail/ProcessDescriptor.h"
#include "platform/detail/SocketOption.h"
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

using detail::socketOption;

/// The process that connected, held by a descriptor. From the kernel where it records one at the connection; otherwise
/// opened by number, which the check confirms by finding the process still running afterwards.
FileDescriptor connectedProcess(int client, int process)
{
    if (auto const pin = socketOption<int>(client, detail::peerProcessDescriptorOption)) {
        FileDescriptor descriptor(*pin);
        ::fcntl(descriptor.get(), F_SETFD, FD_CLOEXEC);
        return descriptor;
    }
    return errno == ENOPROTOOPT ? detail::openProcessDescriptor(process) : FileDescriptor();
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

std::optional<TemporaryFolder> enterServiceRoot()
{
    // The name that we were executed by, not the resolved one: a root behind a link must be spelt as its clients do.
    boost::filesystem::path const program(reinterpret_cast<char const*>(::getauxval(AT_EXECFN)));
    auto const folder = program.parent_path();
    auto const serviceRoot = folder.parent_path().parent_path();
    if (!program.is_absolute() || folder != serviceRoot / "Library" / "PrivilegedHelperTools"
        || ::chdir(serviceRoot.c_str()) != 0) {
        return std::nullopt;
    }
    ::setenv("PORTAVO_ROOT", serviceRoot.c_str(), 1);
    ::umask(S_IWGRP | S_IWOTH);
    useRootTools();
    return TemporaryFolder::make();
}

ServiceListener::ServiceListener()
    : m_socket(launchDescriptor::listener)
    , m_processFile(launchDescriptor::processFile)
{
}

std::optional<ServiceListener> ServiceListener::checkIn()
{
    // The launcher set the options before anybody could connect. Set again, they show that the kernel names writers.
    if (socketOption<int>(launchDescriptor::listener, SO_ACCEPTCONN) != 1
        || !keepFromChildren(launchDescriptor::listener) || !keepFromChildren(launchDescriptor::processFile)
        || !detail::askForSenders(launchDescriptor::listener)) {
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
        auto const pin = connectedProcess(client.get(), credentials->pid);
        return handlers.admit({.process = credentials->pid, .user = credentials->uid, .pin = pin.get()});
    };
    // Whoever holds the connection now may not be who made it: it can be inherited or passed on.
    auto const admitSender = [&](std::optional<detail::Sender> const& sender) {
        return handlers.admit(sender ? Peer{.process = sender->process, .user = sender->user, .pin = sender->pin->get()}
                                     : Peer{});
    };
    detail::MessageServer server(std::move(m_socket),
                                 {.admit = admit, .admitSender = admitSender, .answer = handlers.answer});

    detail::FileWatch const watch;
    watch.add("/proc/self/fd/" + std::to_string(m_processFile.get()), IN_ATTRIB);
    while (!isDeleted(m_processFile)) {
        server.serveUntilReadable({watch.descriptor()});
        watch.takeEvents();
    }
}

} // namespace qv::platform
