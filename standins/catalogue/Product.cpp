/*
 * Rewrites slashes and a leading dot as underscores; an empty name passes through unchanged.
 */
#include "standins/catalogue/Product.h"

#include <algorithm>

namespace standins::catalogue {

std::string toFileName(std::string name)
{
    std::ranges::replace(name, '/', '_');
    if (name.starts_with('.')) {
        name.front() = '_';
    }
    return name;
}

} // namespace standins::catalogue
