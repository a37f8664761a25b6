#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace qv::test {

namespace {

/// The rights that let root act on a file whatever its mode and owner say. The others stay: a program started without
/// the right to examine processes could not tell who its peer is, as the helper must.
constexpr std::array rightsOverFiles{CAP_CHOWN,  CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH,
                                     CAP_FOWNER, CAP_FSETID,       CAP_MKNOD};

constexpr std::uint64_t bitsOf(auto const& rights)
{
    std::uint64_t bits = 0;
    for (auto const right : rights) {
        bits |= std::uint64_t{1} << right;
    }
    return bits;
}

/// For this thread and what it starts from now on.
void giveUpRightsOverFiles()
{
    for (auto const right : rightsOverFiles) {
        // Out of the bounding set, so that a program of root that this thread starts does not get them back.
        ASSERT_EQ(::prctl(PR_CAPBSET_DROP, right, 0, 0, 0), 0) << std::strerror(errno);
    }
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
    ASSERT_EQ(::syscall(SYS_capget, &header, rights.data()), 0) << std::strerror(errno);
    constexpr auto dropped = bitsOf(rightsOverFiles);
    for (auto& part : rights) {
        auto const index = static_cast<std::size_t>(&part - rights.data());
        auto const mask = ~static_cast<std::uint32_t>(dropped >> (32 * index));
        part.effective &= mask;
        part.permitted &= mask;
        part.inheritable &= mask;
    }
    ASSERT_EQ(::syscall(SYS_capset, &header, rights.data()), 0) << std::strerror(errno);
}

/// The rights in effect for the process or thread whose status file that is.
std::uint64_t rightsInEffect(std::string const& statusFile)
{
    constexpr std::string_view label = "CapEff:";
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(label)) {
            return std::stoull(line.substr(label.size()), nullptr, 16);
        }
    }
    ADD_FAILURE() << "no rights in " << statusFile;
    return ~std::uint64_t{0};
}

bool lacksRightsOverFiles(std::string const& statusFile)
{
    return (rightsInEffect(statusFile) & bitsOf(rightsOverFiles)) == 0;
}

} // namespace

void runAsAnOrdinaryUser(std::function<void()> const& work)
{
    std::thread([&] {
        if (!lacksRightsOverFiles("/proc/thread-self/status")) {
            giveUpRightsOverFiles();
        }
        if (!testing::Test::HasFatalFailure()) {
            work();
        }
    }).join();
}

bool lacksAdministratorRightsOverFiles(pid_t process)
{
    return lacksRightsOverFiles("/proc/" + std::to_string(process) + "/status");
}

} // namespace qv::test
