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
    /// False when `products` holds every product because the command line chose none.
    bool productsChosen = true;
    std::optional<std::string> version;
    std::optional<std::string> location;
    std::optional<std::string> bundle;
    bool oldest = false;
    bool hostileLibraryParts = false;
};

/// Describes the products, each with what is on offer for it.
[[nodiscard]] nlohmann::json listProducts(Catalogue const& catalogue, Request const& request);

/// Puts the products on disk under the root as if they had been installed, and tells where.
[[nodiscard]] nlohmann::json installProducts(Catalogue const& catalogue, Request const& request);

/// Writes an install medium, by default as a volume under the root, and tells where it is and what it holds.
[[nodiscard]] nlohmann::json writeInstallMedium(Catalogue const& catalogue, Request const& request);

} // namespace standins::catalogue
