#include "libs/commons/DownloadLanguage.h"

#include <boost/algorithm/string/predicate.hpp>

#include <locale>
#include <utility>

namespace qv::commons {

DownloadLanguage toDownloadLanguage(std::string_view code)
{
    using enum DownloadLanguage;
    constexpr std::pair<std::string_view, DownloadLanguage> languages[]{
        {"all", All},     {"en", English}, {"eng", English}, {"de", German},   {"deu", German},   {"es", Spanish},
        {"spa", Spanish}, {"fr", French},  {"fra", French},  {"ja", Japanese}, {"jpn", Japanese},
    };
    for (auto const& [text, language] : languages) {
        if (boost::algorithm::iequals(code, text, std::locale::classic())) {
            return language;
        }
    }
    return Unknown;
}

} // namespace qv::commons
