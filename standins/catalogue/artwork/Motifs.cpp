/*
 * Paints a scene in three steps: an opaque backdrop, the figure for the motif, and a vignette over
 * both. Each figure is a set of functions of the place that Canvas evaluates pixel by pixel or
 * along a curve. Repeated shapes come from cellOf, which folds the plane into cells, and their
 * variety comes from Scene::chance, which gives a cell the same number at each of its pixels.
 * Shapes are mostly signed distances, negative inside, that Canvas::coverage turns into smooth
 * edges.
 */
#include "standins/catalogue/artwork/Motifs.h"

#include <array>
#include <cmath>
#include <numbers>

// The numbers in this file are proportions chosen by eye, in units of the picture's height.

namespace standins::catalogue::artwork {

namespace {

constexpr float turn = 2 * std::numbers::pi_v<float>;
constexpr Colour white{1, 1, 1};
constexpr Colour black{0, 0, 0};

// Runs from 0 for the first index to 1 for the last, so count must be at least 2. For 6 layers the
// step is 0.2.
float share(int index, int count)
{
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

float length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

/// 1 at the centre, fading smoothly with the distance.
float falloff(float distance, float reach)
{
    // At a distance equal to the reach, the spread is 2 and the result 1/4.
    auto const spread = 1 + distance * distance / (reach * reach);
    return 1 / (spread * spread);
}

/// The index of the cell of a regular row that holds a position, and the position relative to that cell's centre.
std::pair<int, float> cellOf(float position, float pitch)
{
    // floor instead of a plain cast keeps the cells even on both sides of 0. With a pitch of
    // 0.075, a position of 0.1 lies in cell 1 at 0.025, and -0.1 in cell -1 at -0.025.
    auto const index = std::floor(position / pitch + 0.5F);
    return {static_cast<int>(index), position - index * pitch};
}

// A signed distance, negative inside. The box is first shrunk by the radius and the radius is
// taken off again at the end, which rounds the corners. The centre of a box with both half sizes
// 0.1 gets -0.1, whatever the radius.
float distanceToRoundedBox(Point point, float halfWidth, float halfHeight, float radius)
{
    auto const x = std::abs(point.x) - halfWidth + radius;
    auto const y = std::abs(point.y) - halfHeight + radius;
    return length(std::max(x, 0.0F), std::max(y, 0.0F)) + std::min(std::max(x, y), 0.0F) - radius;
}

Point rotated(Point point, float angle)
{
    return {point.x * std::cos(angle) - point.y * std::sin(angle),
            point.x * std::sin(angle) + point.y * std::cos(angle)};
}

void paintGlow(Canvas& canvas, Point centre, float reach, Ink ink)
{
    canvas.paint([&](Point point) {
        return Ink{ink.colour, ink.opacity * falloff(length(point.x - centre.x, point.y - centre.y), reach)};
    });
}

void paintBackdrop(Canvas& canvas, Scene const& scene)
{
    auto const lit = mix(scene.background, scene.primary, 0.3F);
    canvas.paint([&](Point point) {
        // Lightest at the top right, where the amount reaches 1. At the bottom left it falls to
        // -0.2, which mix clamps to the plain background.
        return Ink{mix(scene.background, lit, 0.4F + 0.3F * point.x / canvas.halfWidth() - 0.6F * point.y)};
    });
}

// Paints from back to front, each layer lower than the one before, so that the nearer waves cover
// the farther ones. The mean height of the crests runs from -0.2 to 0.36.
void paintWaves(Canvas& canvas, Scene const& scene)
{
    constexpr int layers = 6;
    paintGlow(canvas, {0.4F, -0.3F}, 0.8F, {scene.accent, 0.4F});
    for (int layer = 0; layer < layers; ++layer) {
        auto const nearness = share(layer, layers);
        auto const phase = turn * scene.chance(0) + 3.2F * nearness;
        // The amount runs from -0.65 to 0.65 and is clamped at 0, so the back three layers keep
        // their tint and the front three darken towards the background.
        auto const crest = mix(scene.tint(1 - 1.5F * nearness), scene.background, 1.3F * nearness - 0.65F);
        canvas.paintBelow(
            [&](float x) {
                return -0.2F + 0.56F * nearness + 0.1F * std::sin(3.1F * x + phase)
                       + 0.035F * std::sin(6.7F * x - 1.7F * phase);
            },
            [&](Point, float depth) { return Ink{mix(crest, scene.background, std::min(2.4F * depth, 0.85F))}; });
    }
}

void paintRidges(Canvas& canvas, Scene const& scene)
{
    constexpr int layers = 5;
    // The sun stands up to a quarter of the height to either side of the centre.
    Point const sun{0.5F * scene.chance(0) - 0.25F, -0.13F};
    canvas.paint([&](Point point) { return Ink{scene.tint(3 * point.y + 0.6F), 1.5F * point.y + 0.8F}; });
    paintGlow(canvas, sun, 0.45F, {scene.accent, 0.8F});
    canvas.paint([&](Point point) {
        return Ink{mix(scene.accent, white, 0.65F), canvas.coverage(length(point.x - sun.x, point.y - sun.y) - 0.16F)};
    });

    for (int layer = 0; layer < layers; ++layer) {
        auto const nearness = share(layer, layers);
        // Random heights at the whole numbers, joined by straight lines. At 2.25 the result is
        // three quarters of the height at 2 and one quarter of that at 3. Halfway between two
        // peaks both sides give the same mean, so the ridge has no jumps.
        auto const roughness = [&](float x) {
            auto const [peak, offset] = cellOf(x, 1);
            return std::lerp(scene.chance(layer, peak), scene.chance(layer, peak + (offset < 0 ? -1 : 1)),
                             std::abs(offset));
        };
        auto const rock = mix(scene.primary, scene.background, 0.15F + 0.85F * nearness);
        canvas.paintBelow(
            [&](float x) {
                // Shifts each layer along the noise. The coarse term shapes the mountains and the
                // weaker, finer one roughens them; the tint that grows with depth fades to nothing
                // on the nearest layer.
                auto const along = x + 7 * nearness;
                return -0.14F + 0.36F * nearness + 0.22F * roughness(3.5F * along) + 0.05F * roughness(13 * along);
            },
            [&](Point, float depth) { return Ink{mix(rock, scene.tint(0.4F), depth * 1.6F * (1 - nearness))}; });
    }
}

void paintRings(Canvas& canvas, Scene const& scene)
{
    constexpr float pitch = 0.075F;
    paintGlow(canvas, {}, 0.6F, {scene.primary, 0.55F});
    canvas.paint([&](Point point) {
        auto const radius = length(point.x, point.y);
        auto const [ring, offset] = cellOf(radius, pitch);
        // A random turn for each ring, so that the heads do not line up.
        auto const angle = std::atan2(point.y, point.x) / turn + 1 + scene.chance(ring);
        // Each ring is a comet that brightens towards its head.
        auto const sweep = ring == 0 ? 1 : angle - std::floor(angle);
        // Softens the seam where the sweep jumps from 1 back to 0. The angle is multiplied by the
        // radius to get a length, as coverage expects scene units.
        auto const head = canvas.coverage((sweep - 1) * turn * radius + 0.002F);
        auto const fade = falloff(radius, 1.25F) * (0.1F + 0.9F * sweep * sweep * head);
        // Strokes are 0.046 wide on a pitch of 0.075, which leaves gaps of 0.029.
        return Ink{scene.tint(1.4F * sweep - radius), canvas.coverage(std::abs(offset) - 0.023F) * fade};
    });
}

void paintSpectrum(Canvas& canvas, Scene const& scene)
{
    constexpr float pitch = 0.062F;
    constexpr float radius = 0.018F;
    paintGlow(canvas, {}, 0.8F, {scene.primary, 0.35F});
    canvas.paint([&](Point point) {
        auto const [bar, offset] = cellOf(point.x, pitch);
        // The height follows the bar's centre, not the pixel, so that a bar has one height across
        // its width.
        auto const centre = point.x - offset;
        // Starting from the radius keeps the lowest bar at least as tall as it is wide.
        auto const height = radius + 0.38F * falloff(centre, 0.95F) * (0.25F + 0.75F * scene.chance(bar));
        return Ink{scene.tint(0.45F + 0.7F * centre - point.y),
                   canvas.coverage(distanceToRoundedBox({offset, point.y}, radius, height, radius))};
    });
}

void paintOrb(Canvas& canvas, Scene const& scene)
{
    constexpr float radius = 0.28F;
    auto const tilt = 0.2F + 0.25F * scene.chance(0);
    paintGlow(canvas, {-0.1F, -0.1F}, 0.65F, {scene.primary, 0.7F});
    canvas.paint([&](Point point) {
        // Measured from a point up and to the left of the centre, which puts the highlight there.
        auto const shade = length(point.x + 0.13F, point.y + 0.15F) / (1.7F * radius);
        return Ink{mix(scene.tint(1.15F - 2 * shade), scene.background, 2 * shade - 0.95F),
                   canvas.coverage(length(point.x, point.y) - radius)};
    });
    canvas.paint([&](Point point) {
        auto const level = rotated(point, tilt);
        // The stretched y makes the orbits ellipses four times as wide as they are high; the value
        // is half their long axis.
        auto const orbit = length(level.x, 4 * level.y);
        auto const [band, offset] = cellOf(orbit, 0.075F);
        // Keeps five bands, with centres from 0.45 to 0.75, clear of the sphere's radius of 0.28.
        // This also rules out an orbit of 0 before the division below.
        if (band < 6 || band > 10) {
            return Ink{{}, 0};
        }
        // How fast the orbit value grows per unit of distance: 1 at the far ends of the ellipse
        // and 4 where it is narrowest. Dividing by it gives the lines the same width and
        // smoothness all round.
        auto const steepness = length(level.x, 16 * level.y) / orbit;
        // The lower half passes in front of the sphere. The upper half is hidden wherever the
        // sphere covers it.
        auto const visible = level.y > 0 ? 1 : canvas.coverage(radius - length(point.x, point.y));
        return Ink{mix(scene.accent, white, 0.25F),
                   canvas.coverage((std::abs(offset) - 0.02F) / steepness) * visible * (1.75F - 2 * (orbit - offset))};
    });
}

void paintFacets(Canvas& canvas, Scene const& scene)
{
    constexpr float side = 0.24F;
    constexpr float rowHeight = side * std::numbers::sqrt3_v<float> / 2;
    auto const angle = 0.15F + 0.4F * scene.chance(0);
    canvas.paint([&](Point point) {
        auto const grid = rotated(point, angle);
        auto const [row, down] = cellOf(grid.y / rowHeight, 1);
        // The slant of half a column per row turns the cells into rhombi, and the sign of across +
        // down splits each into two equilateral triangles.
        auto const [column, across] = cellOf(grid.x / side - grid.y / rowHeight / 2, 1);
        // Numbers the two triangles of a column 2n and 2n + 1, so that each facet of a row draws
        // its own brightness.
        auto const facet = 2 * column + (across + down > 0 ? 1 : 0);
        auto const edge = std::min({0.5F - std::abs(down), 0.5F - std::abs(across), std::abs(across + down)});
        auto const light = falloff(length(point.x - 0.2F, point.y + 0.15F), 1.1F)
                           * (0.35F + 0.8F * scene.chance(row, facet) + 0.2F * across);
        // The edge is a share of the row height, so it is scaled back before the comparison.
        // Coverage fades near an edge and leaves a thin seam between facets.
        return Ink{scene.tint(2 * light - 0.9F), 1.5F * light * canvas.coverage(0.002F - edge * rowHeight)};
    });
}

void paintDots(Canvas& canvas, Scene const& scene)
{
    constexpr float pitch = 0.058F;
    auto const phase = turn * scene.chance(0);
    canvas.paint([&](Point point) {
        auto const across = cellOf(point.x, pitch).second;
        auto const down = cellOf(point.y, pitch).second;
        // Size and colour depend on the dot's centre, so they do not change within a dot.
        Point const centre{point.x - across, point.y - down};
        auto const weight = falloff(centre.y - 0.2F * std::sin(3.6F * centre.x + phase), 0.36F);
        // The radius lies between 0.05 and 0.44 of the pitch, which is under half, so neighbouring
        // dots never touch.
        return Ink{scene.tint(1.8F * weight - 0.9F + 0.3F * centre.x),
                   canvas.coverage(length(across, down) - pitch * (0.05F + 0.39F * weight)) * (0.5F + weight)};
    });
}

// The cosine spreads the strings and changes sign along the way, so the bundle narrows and crosses
// over. Since trace adds light, the strings glow brighter where they meet.
void paintStrings(Canvas& canvas, Scene const& scene)
{
    constexpr int strings = 36;
    constexpr int segments = 200;
    auto const phase = turn * scene.chance(0);
    paintGlow(canvas, {}, 0.8F, {scene.primary, 0.35F});
    for (int string = 0; string < strings; ++string) {
        auto const place = share(string, strings);
        canvas.trace(
            [&](float along) {
                auto const x = (2 * along - 1) * canvas.halfWidth();
                return Point{x, 0.15F * std::sin(2.6F * x + phase + 1.5F * place)
                                    + 0.5F * (place - 0.5F) * std::cos(2.1F * x - 0.6F + 1.2F * place)};
            },
            [&](float) {
                return Ink{scene.tint(place), 0.95F};
            },
            segments);
    }
}

void paintKeys(Canvas& canvas, Scene const& scene)
{
    constexpr float pitch = 0.17F;
    // Tells for each white key of an octave whether a black key lies between it and the next.
    constexpr std::array sharpFollows{true, true, false, true, true, true, false};
    constexpr int octave = sharpFollows.size();
    auto const angle = 0.25F + 0.2F * scene.chance(0);
    canvas.paint([&](Point point) {
        auto const board = rotated(point, angle);
        auto const [key, offset] = cellOf(board.x, pitch);
        auto const light = falloff(point.x - 0.1F, 1.1F) * (0.9F + 0.8F * board.y + 0.2F * scene.chance(key));
        // The box reaches down to 0.3 on the tilted board, while the black keys painted later end
        // at 0.
        return Ink{mix(scene.background, scene.tint(1.6F * light - 0.7F), 0.1F + 1.2F * light),
                   canvas.coverage(distanceToRoundedBox({offset, board.y + 0.7F}, 0.079F, 1, 0.025F))};
    });
    canvas.paint([&](Point point) {
        auto const board = rotated(point, angle);
        // Half a pitch to the side, the cells are centred on the gaps between white keys.
        auto const [key, offset] = cellOf(board.x - pitch / 2, pitch);
        // The remainder of a negative number is negative in C++, hence the second step: key -1
        // gives (-1 + 7) % 7 = 6.
        auto const isSharp = sharpFollows[static_cast<std::size_t>((key % octave + octave) % octave)];
        return Ink{mix(scene.background, scene.primary, 0.12F + 0.3F * board.y + offset),
                   isSharp ? canvas.coverage(distanceToRoundedBox({offset, board.y + 1}, 0.048F, 1, 0.018F)) : 0};
    });
}

void paintLissajous(Canvas& canvas, Scene const& scene)
{
    constexpr float loops = 22;
    constexpr int segments = 4000;
    auto const phase = 0.4F + scene.chance(0);
    auto const ratio = scene.chance(1) < 0.5F ? 2.0F : 3.0F;
    // On a narrow canvas the figure is held to 85 percent of the half width: a square picture
    // gives 0.425.
    auto const width = std::min(0.72F, 0.85F * canvas.halfWidth());
    paintGlow(canvas, {}, 0.7F, {scene.primary, 0.4F});
    canvas.trace(
        [&](float along) {
            auto const angle = along * loops * turn;
            // The figure shrinks from full size to 0.45, so its 22 loops lie inside one another
            // instead of retracing one line.
            auto const size = 1 - 0.55F * along;
            return Point{width * size * std::sin(angle), 0.4F * size * std::sin(ratio * angle + phase + 1.3F * along)};
        },
        [&](float along) {
            // Fades the line in and out at its two ends; it is at full strength after about 4
            // percent of its length.
            return Ink{scene.tint(1.2F - 1.5F * along), std::min(0.85F, 25 * along * (1 - along))};
        },
        segments);
}

void paintVignette(Canvas& canvas)
{
    canvas.paint([&](Point point) {
        auto const x = point.x / canvas.halfWidth();
        // The centre gets -0.04, which mix clamps to no change, and the corners get 0.16 * 2 -
        // 0.04 = 0.28.
        return Ink{black, 0.16F * (x * x + 4 * point.y * point.y) - 0.04F};
    });
}

/// In the order of `Motif`.
constexpr std::array<void (*)(Canvas&, Scene const&), motifCount> painters{
    paintWaves,  paintRidges, paintRings,   paintSpectrum, paintOrb,
    paintFacets, paintDots,   paintStrings, paintKeys,     paintLissajous,
};

} // namespace

// A hash, not a running generator: the result depends on the seed and the two indices alone, so
// painters can ask for the same number again at any pixel and in any order.
float Scene::chance(int first, int second) const
{
    // Unsigned arithmetic wraps round, so negative cell numbers and overflow are well defined.
    auto bits =
        seed + static_cast<std::uint32_t>(first) * 0x9E3779B1U + static_cast<std::uint32_t>(second) * 0x7FEB352DU;
    bits = (bits ^ bits >> 16) * 0x85EBCA6BU;
    bits = (bits ^ bits >> 13) * 0xC2B2AE35U;
    // A float holds the remaining 24 bits exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(bits >> 8) / (1 << 24);
}

void paintScene(Canvas& canvas, Motif motif, Scene const& scene)
{
    // The backdrop is opaque and would cover anything painted before it.
    paintBackdrop(canvas, scene);
    // at() throws std::out_of_range for a motif beyond the table.
    painters.at(static_cast<std::size_t>(motif))(canvas, scene);
    paintVignette(canvas);
}

} // namespace standins::catalogue::artwork
