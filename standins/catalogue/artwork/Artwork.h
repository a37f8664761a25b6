#pragma once

#include "standins/catalogue/Product.h"

#include <cstdint>
#include <string>

namespace standins::catalogue::artwork {

/// Draws a product's picture as a PNG file. The seed varies the motif, so that no two products look the same.
[[nodiscard]] std::string draw(Look const& look, std::uint32_t seed, int width, int height);

/// A motif and colours that go together, for a product that brings none.
[[nodiscard]] Look inventLook(std::uint32_t seed);

} // namespace standins::catalogue::artwork
