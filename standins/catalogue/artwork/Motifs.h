#pragma once

#include "standins/catalogue/Product.h"
#include "standins/catalogue/artwork/Canvas.h"

#include <cstdint>

namespace standins::catalogue::artwork {

/// What a motif is painted from.
struct Scene
{
    Colour background;
    Colour primary;
    Colour accent;
    std::uint32_t seed = 0;

    /// A number from 0 to 1 that depends only on the seed and the two indices.
    [[nodiscard]] float chance(int first, int second = 0) const;
    /// From the primary colour at 0 to the accent at 1.
    [[nodiscard]] Colour tint(float amount) const { return mix(primary, accent, amount); }
};

inline constexpr int motifCount = static_cast<int>(Motif::Lissajous) + 1;

void paintScene(Canvas& canvas, Motif motif, Scene const& scene);

} // namespace standins::catalogue::artwork
