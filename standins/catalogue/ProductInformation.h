#pragma once

#include "standins/catalogue/Product.h"

#include <string>
#include <vector>

namespace standins::catalogue {

/// The product-information document of completed products. The members of a bundle must be among them.
[[nodiscard]] std::string toProductInformationXml(std::vector<Product> const& products);

} // namespace standins::catalogue
