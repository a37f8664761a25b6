#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace standins::catalogue::artwork {

/// Red, green and blue from 0 to 1.
struct Colour
{
    float red = 0;
    float green = 0;
    float blue = 0;

    [[nodiscard]] static Colour fromRgb(std::uint32_t rgb);
};

/// `from` at 0 and below, `to` at 1 and above.
[[nodiscard]] inline Colour mix(Colour from, Colour to, float amount)
{
    auto const share = std::clamp(amount, 0.0F, 1.0F);
    return {from.red + (to.red - from.red) * share, from.green + (to.green - from.green) * share,
            from.blue + (to.blue - from.blue) * share};
}

/// A place on the canvas. The centre is (0, 0), and y runs from -0.5 at the top to 0.5 at the bottom in every format,
/// so that a wider picture shows more of the same scene.
struct Point
{
    float x = 0;
    float y = 0;
};

struct Ink
{
    Colour colour{};
    float opacity = 1;
};

/// A picture that is painted layer by layer, by functions of the place.
class Canvas
{
public:
    Canvas(int width, int height);

    /// The x of the right edge.
    [[nodiscard]] float halfWidth() const { return static_cast<float>(m_width) * m_pixel / 2; }

    /// The opacity of a smooth edge at this distance outside a shape (negative inside).
    [[nodiscard]] float coverage(float distance) const { return std::clamp(0.5F - distance / m_pixel, 0.0F, 1.0F); }

    void paint(std::function<Ink(Point)> const& inkAt);
    /// Paints what lies below the curve y = `edgeAt(x)`; `inkAt` also gets the depth below the curve.
    void paintBelow(std::function<float(float)> const& edgeAt, std::function<Ink(Point, float)> const& inkAt);
    /// Draws a fine line of light along the curve, whose parameter runs from 0 to 1.
    void trace(std::function<Point(float)> const& pointAt, std::function<Ink(float)> const& inkAt, int segments);

    [[nodiscard]] std::string toPng() const;

private:
    [[nodiscard]] Point centreOf(int column, int row) const;
    [[nodiscard]] Colour& at(int column, int row);
    void illuminate(Point point, Ink light);

    int m_width;
    int m_height;
    float m_pixel;
    std::vector<Colour> m_pixels;
};

} // namespace standins::catalogue::artwork
