/*
 * Turns a look and a seed into PNG bytes, and invents a look from a seed alone. Neither function
 * keeps state, so equal arguments give the same picture or colours.
 */
#include "standins/catalogue/artwork/Artwork.h"

#include "standins/catalogue/artwork/Motifs.h"

#include <cmath>

namespace standins::catalogue::artwork {

namespace {

/// Hue in turns; saturation and value from 0 to 1.
std::uint32_t rgbOf(float hue, float saturation, float value)
{
    // The offsets 5, 3 and 1 give red, green and blue. For hue 0 at full saturation and value, the
    // sectors 5, 3 and 1 give levels 1, 0 and 0, which is 0xFF0000.
    auto const channel = [&](float offset) {
        auto const sector = std::fmod(offset + hue * 6, 6.0F);
        auto const level = value * (1 - saturation * std::clamp(std::min(sector, 4 - sector), 0.0F, 1.0F));
        return static_cast<std::uint32_t>(std::lround(level * 255));
    };
    return channel(5) << 16 | channel(3) << 8 | channel(1);
}

} // namespace

std::string draw(Look const& look, std::uint32_t seed, int width, int height)
{
    Canvas canvas(width, height);
    paintScene(canvas, look.motif,
               {Colour::fromRgb(look.background), Colour::fromRgb(look.primary), Colour::fromRgb(look.accent), seed});
    return canvas.toPng();
}

Look inventLook(std::uint32_t seed)
{
    // Dark yellows and greens look muddy, so the main hue stays between teal and orange.
    constexpr float firstHue = 0.45F;
    constexpr float hueRange = 0.6F;
    constexpr float accentShift = 0.13F;

    // chance() needs the seed alone, so the colours stay at their defaults.
    Scene const dice{{}, {}, {}, seed};
    auto const hue = firstHue + hueRange * dice.chance(0);
    // The hue runs from 0.45 to just under 1.05, and rgbOf wraps it at 1. Below 0.65 the accent
    // moves down, as from 0.5 to 0.37; from there on it moves up.
    auto const shift = hue < firstHue + hueRange / 3 ? -accentShift : accentShift;
    return {static_cast<Motif>(seed % motifCount), rgbOf(hue, 0.7F, 0.13F), rgbOf(hue, 0.75F, 0.88F),
            rgbOf(hue + shift, 0.55F, 1)};
}

} // namespace standins::catalogue::artwork
