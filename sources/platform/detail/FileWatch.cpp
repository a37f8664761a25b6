#include "platform/detail/FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace qv::platform::detail {

FileWatch::FileWatch()
    : m_watches(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
{
}

std::optional<int> FileWatch::add(boost::filesystem::path const& path, std::uint32_t mask) const
{
    auto const watch = m_watches ? ::inotify_add_watch(m_watches.get(), path.c_str(), mask) : -1;
    return watch >= 0 ? std::optional(watch) : std::nullopt;
}

void FileWatch::remove(int watch) const
{
    ::inotify_rm_watch(m_watches.get(), watch);
}

std::vector<FileWatch::Event> FileWatch::takeEvents() const
{
    std::array<char, 16 * 1024> buffer;
    auto const count = std::max<ssize_t>(::read(m_watches.get(), buffer.data(), buffer.size()), 0);

    std::vector<Event> events;
    for (std::string_view rest(buffer.data(), static_cast<std::size_t>(count)); !rest.empty();) {
        inotify_event header;
        std::memcpy(&header, rest.data(), sizeof header);
        auto const paddedName = rest.substr(sizeof header, header.len);
        events.push_back({header.wd, header.mask, std::string(paddedName.substr(0, paddedName.find('\0')))});
        rest.remove_prefix(sizeof header + header.len);
    }
    return events;
}

} // namespace qv::platform::detail
