#include "platform/detail/Spawn.h"

#include "platform/FileDescriptor.h"
#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

namespace qv::platform::detail {

namespace {

constexpr int standardStreamCount = 3;

class SpawnSettings
{
public:
    SpawnSettings()
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
        ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        sigset_t signals;
        ::sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&m_attributes, &signals);
        ::sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&m_attributes, &signals);
    }

    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }

    SpawnSettings(SpawnSettings const&) = delete;
    SpawnSettings& operator=(SpawnSettings const&) = delete;

    [[nodiscard]] bool passOnly(std::vector<int> const& descriptors)
    {
        auto const count = static_cast<int>(descriptors.size());
        int target = 0;
        for (auto const descriptor : descriptors) {
            // Moved above all the targets first, so that filling one target cannot close the source of the next.
            auto const& source = m_sources.emplace_back(::fcntl(descriptor, F_DUPFD_CLOEXEC, count));
            if (::posix_spawn_file_actions_adddup2(&m_actions, source.get(), target++) != 0) {
                return false;
            }
        }
        return ::posix_spawn_file_actions_addclosefrom_np(&m_actions, std::max(count, standardStreamCount)) == 0;
    }

    [[nodiscard]] std::optional<pid_t> spawn(char* const* arguments, char* const* environment) const
    {
        pid_t child = 0;
        auto const error = ::posix_spawn(&child, arguments[0], &m_actions, &m_attributes, arguments, environment);
        return error == 0 ? std::optional(child) : std::nullopt;
    }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
    std::vector<FileDescriptor> m_sources;
};

/// Nobody waits for the child, which would stay a zombie if it ended before us.
void reapWhenEnded(pid_t child)
{
    std::thread([child] { uninterrupted([child] { return ::waitpid(child, nullptr, 0); }); }).detach();
}

} // namespace

std::vector<char*> terminatedPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<pid_t> spawnDetached(DetachedLaunch launch)
{
    SpawnSettings settings;
    if (!settings.passOnly(launch.descriptors)) {
        return std::nullopt;
    }
    launch.arguments.insert(launch.arguments.begin(), launch.program.string());
    auto const arguments = terminatedPointers(launch.arguments);
    auto const child = launch.environment
                           ? settings.spawn(arguments.data(), terminatedPointers(*launch.environment).data())
                           : settings.spawn(arguments.data(), ::environ);
    if (child) {
        reapWhenEnded(*child);
    }
    return child;
}

} // namespace qv::platform::detail
