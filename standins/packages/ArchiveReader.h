#pragma once

#include "standins/packages/Libarchive.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standins::packages {

/// Streams the entries of an archive. Strict: damage, an entry that is neither file nor folder, and a name that would
/// leave the destination are all `std::runtime_error`. Stays on the thread that made it.
class ArchiveReader
{
public:
    struct Entry
    {
        /// Relative, and free of "." and ".." steps.
        boost::filesystem::path name;
        bool isFolder = false;
        bool executable = false;
    };

    ArchiveReader(ArchiveFormat format, boost::filesystem::path const& file);
    /// Reads the archive that is the current entry of `outer`, which must outlive this reader.
    ArchiveReader(ArchiveFormat format, ArchiveReader& outer);

    /// Moves to the next entry, if there is one.
    [[nodiscard]] std::optional<Entry> next();

    /// The next bytes of the current entry, valid until the next call; empty at its end.
    [[nodiscard]] std::string_view readBlock();
    /// The rest of the current entry.
    std::string readAll();
    /// Writes the current entry to `target` and tells the size of each block written.
    void extract(Entry const& entry, boost::filesystem::path const& target,
                 std::function<void(std::size_t)> const& onWritten = {});

private:
    explicit ArchiveReader(ArchiveFormat format);

    ScopedUtf8Locale m_locale;
    ArchiveHandle m_archive;
    std::vector<char> m_block;
};

/// Extracts a whole archive into a new folder, of which nothing is left after a failure.
void unpackArchive(ArchiveFormat format, boost::filesystem::path const& file, boost::filesystem::path const& folder);

} // namespace standins::packages
