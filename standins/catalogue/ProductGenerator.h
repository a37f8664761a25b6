#pragma once

#include "standins/catalogue/Product.h"

#include <cstddef>

namespace standins::catalogue {

/// The product at that place of an endless series in which no name occurs twice. It has no identifiers yet.
[[nodiscard]] Product generateProduct(std::size_t index);

} // namespace standins::catalogue
