#pragma once

#include <string_view>

namespace qv::commons {

/// The language that a download is meant for.
enum class DownloadLanguage
{
    Unknown,
    All,
    English,
    German,
    Spanish,
    French,
    Japanese,
};

/// Reads "all" or a two- or three-letter language code, in any case.
DownloadLanguage toDownloadLanguage(std::string_view code);

} // namespace qv::commons
