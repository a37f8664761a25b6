#pragma once

#include "standins/catalogue/Catalogue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace standins::catalogue {

/// A command line, with the products that it names looked up.
struct Request
{
    std::vector<Product> products;
    std::optional<std::string> version;
    std::optional<std::string> location;
};

/// Describes the products, each with what is on offer for it.
[[nodiscard]] nlohmann::json listProducts(Catalogue const& catalogue, Request const& request);

/// Puts the products on disk under the root as if they had been installed, and tells where.
[[nodiscard]] nlohmann::json installProducts(Catalogue const& catalogue, Request const& request);

} // namespace standins::catalogue
