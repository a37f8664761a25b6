#include "standins/packages/Libarchive.h"

#include <archive.h>

#include <stdexcept>

namespace standins::packages {

namespace {

locale_t utf8Locale()
{
    static locale_t const locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

} // namespace

void checkArchiveStatus(archive* handle, long status)
{
    if (status < 0 && status != ARCHIVE_WARN) {
        auto const* text = archive_error_string(handle);
        throw std::runtime_error(text ? text : "the archive is damaged");
    }
}

ScopedUtf8Locale::ScopedUtf8Locale()
    : m_previous(uselocale(utf8Locale()))
{
}

ScopedUtf8Locale::~ScopedUtf8Locale()
{
    uselocale(m_previous);
}

} // namespace standins::packages
