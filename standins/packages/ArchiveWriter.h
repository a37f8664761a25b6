#pragma once

#include "standins/packages/Libarchive.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace standins::packages {

/// Streams entries into a new archive, without compressing them, so that its size follows from theirs. Failures are
/// `std::runtime_error`. Stays on the thread that made it.
class ArchiveWriter
{
public:
    ArchiveWriter(ArchiveFormat format, boost::filesystem::path const& file);

    /// Starts a file, whose `size` bytes follow through `write`.
    void beginFile(std::string const& name, std::uint64_t size, bool executable = false, unsigned specialBits = 0);
    void addLink(std::string const& name, std::string const& target);
    /// The character device 1,3, which discards what is written to it.
    void addDevice(std::string const& name);
    void write(std::string_view bytes);

    /// Adds everything below `folder`, in the order of the names.
    void addContentsOf(boost::filesystem::path const& folder);

    /// The archive is only complete after this call.
    void finish();

private:
    void beginEntry(std::string const& name, unsigned mode, std::uint64_t size,
                    std::function<void(archive_entry*)> const& complete = {});
    void addFile(std::string const& name, boost::filesystem::path const& source);

    ScopedUtf8Locale m_locale;
    ArchiveHandle m_archive;
};

/// Makes an archive of everything below `folder`.
void archiveFolder(ArchiveFormat format, boost::filesystem::path const& folder, boost::filesystem::path const& file);

} // namespace standins::packages
