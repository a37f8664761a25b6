#include "platform/Bundle.h"
#include "platform/Root.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "standins/tools/program/Tools.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <fcntl.h>

namespace fs = boost::filesystem;

namespace standins::tools {

namespace {

using namespace qv::platform;

/// One JSON array of the arguments for each call, since the caller is gone before anything can be seen.
constexpr char callLog[] = "/var/log/open.log";

void record(Arguments const& arguments)
{
    auto const file = systemPath(callLog);
    fs::create_directories(file.parent_path());
    auto const log = FileDescriptor::open(file, O_WRONLY | O_CREAT | O_APPEND, readableByAll);
    if (!log.writeAll(nlohmann::json(arguments).dump() + '\n')) {
        throw std::runtime_error("could not write " + file.string());
    }
}

/// What the caller handed us as `handedDescriptor`, such as the lock of the folder that the application lies in, which
/// must stay held while the application runs. Taken before anything of ours is opened, which could land there; one that
/// an exec would have closed is ours, not handed.
FileDescriptor handedDescriptorOf()
{
    auto const flags = ::fcntl(handedDescriptor, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) != 0) {
        return {};
    }
    FileDescriptor handed(handedDescriptor);
    ::fcntl(handed.get(), F_SETFD, flags | FD_CLOEXEC);
    return handed;
}

fs::path executableOf(fs::path const& bundle)
{
    auto const information = bundleInformation(bundle).value_or(PropertyMap{});
    auto const name = findProperty<std::string>(information, "CFBundleExecutable");
    return bundle / "Contents/MacOS" / name.value_or(bundle.stem().string());
}

} // namespace

void runOpen(Arguments const& arguments)
{
    if (arguments.empty() || (arguments.size() > 1 && arguments[1] != "--args")) {
        throw UsageError("APPLICATION [--args ARGUMENT...]");
    }
    auto const handed = handedDescriptorOf();
    record(arguments);
    Arguments const handedOn(std::ranges::next(arguments.begin(), 2, arguments.end()), arguments.end());
    if (!startDetached(executableOf(arguments[0]), handedOn, handed)) {
        throw std::runtime_error("The application " + arguments[0] + " cannot be opened.");
    }
}

} // namespace standins::tools
