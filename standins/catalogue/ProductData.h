#pragma once

#include "standins/catalogue/Product.h"

#include <vector>

namespace standins::catalogue {

/// The products that every catalogue starts with.
[[nodiscard]] std::vector<Product> builtInProducts();

/// Portavo itself, in the version that is running.
[[nodiscard]] Product clientProduct();

} // namespace standins::catalogue
