#pragma once

#include <clocale>
#include <memory>

struct archive;
struct archive_entry;

namespace standins::packages {

enum class ArchiveFormat
{
    /// A package.
    Xar,
    /// A package's payload.
    GzipCpio,
    /// A disk image of either kind.
    Iso9660,
    Zip,
};

using ArchiveHandle = std::unique_ptr<archive, int (*)(archive*)>;

/// Throws `std::runtime_error` with the archive's error text unless `status` is a success or a mere warning.
void checkArchiveStatus(archive* handle, long status);

/// Gives the calling thread a UTF-8 locale while it lives; libarchive needs one for names that are not ASCII.
class ScopedUtf8Locale
{
public:
    ScopedUtf8Locale();
    ~ScopedUtf8Locale();

    ScopedUtf8Locale(ScopedUtf8Locale const&) = delete;
    ScopedUtf8Locale& operator=(ScopedUtf8Locale const&) = delete;

private:
    locale_t m_previous;
};

} // namespace standins::packages
