#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform::detail {

/// A set of inotify watches, for one thread.
class FileWatch
{
public:
    struct Event
    {
        int watch = 0;
        std::uint32_t mask = 0;
        std::string name;
    };

    FileWatch();

    /// Readable while events wait. Negative, which poll() skips, when the system has no watch to give.
    [[nodiscard]] int descriptor() const { return m_watches.get(); }

    std::optional<int> add(boost::filesystem::path const& path, std::uint32_t mask) const;
    void remove(int watch) const;

    /// Does not wait.
    std::vector<Event> takeEvents() const;

private:
    FileDescriptor m_watches;
};

} // namespace qv::platform::detail
