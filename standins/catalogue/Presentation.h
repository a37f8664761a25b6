#pragma once

#include "standins/catalogue/Catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the window shows of a completed product.
namespace standins::catalogue {

[[nodiscard]] std::vector<Resource> resourcesOf(Product const& product, std::string const& artworkUrl);

/// The PNG file with that name, such as "card.png".
[[nodiscard]] std::optional<std::string> pictureOf(Product const& product, std::string_view fileName);

/// A null version leaves that end of the range open.
[[nodiscard]] std::string changelogOf(Product const& product, qv::commons::VersionNumber const& from,
                                      qv::commons::VersionNumber const& to);

} // namespace standins::catalogue
