#include "libs/commons/UpdatePriority.h"

#include <boost/algorithm/string/predicate.hpp>

#include <locale>
#include <utility>

namespace qv::commons {

UpdatePriority toUpdatePriority(std::string_view word)
{
    using enum UpdatePriority;
    constexpr std::pair<std::string_view, UpdatePriority> priorities[]{
        {"critical", Critical},
        {"important", Important},
        {"maintenance", Maintenance},
        {"optional", Optional},
    };
    for (auto const& [text, priority] : priorities) {
        if (boost::algorithm::iequals(word, text, std::locale::classic())) {
            return priority;
        }
    }
    return Unknown;
}

} // namespace qv::commons
