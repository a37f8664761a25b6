/*
 * Holds a picture as floating-point colours and blends layers into it, in the order in which they
 * are painted. Callers work in scene units, where the picture is 1 high; centreOf turns pixels
 * into such places, and illuminate turns places back into pixels. paint and paintBelow mix an ink
 * over what is there, while trace adds light through illuminate. toPng rounds to bytes at the very
 * end, so the layers lose no precision to each other.
 */
#include "standins/catalogue/artwork/Canvas.h"

#include <png.h>

#include <cmath>
#include <stdexcept>

namespace standins::catalogue::artwork {

namespace {

constexpr float channelMaximum = 255;
constexpr float lineRadius = 0.004F;

} // namespace

Colour Colour::fromRgb(std::uint32_t rgb)
{
    auto const channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / channelMaximum; };
    return {channel(16), channel(8), channel(0)};
}

Canvas::Canvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixel(1 / static_cast<float>(height))
    , m_pixels(static_cast<std::size_t>(width * height))
{
}

void Canvas::paint(std::function<Ink(Point)> const& inkAt)
{
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            auto const ink = inkAt(centreOf(column, row));
            at(column, row) = mix(at(column, row), ink.colour, ink.opacity);
        }
    }
}

void Canvas::paintBelow(std::function<float(float)> const& edgeAt, std::function<Ink(Point, float)> const& inkAt)
{
    for (int column = 0; column < m_width; ++column) {
        auto const edge = edgeAt(centreOf(column, 0).x);
        // Skips the rows above the curve but starts one row early, so that the partly covered edge
        // pixels are included. A curve above the picture starts at row 0, and one below the
        // picture paints nothing in that column.
        for (int row = std::max(0, static_cast<int>((edge + 0.5F) / m_pixel) - 1); row < m_height; ++row) {
            auto const point = centreOf(column, row);
            auto const ink = inkAt(point, std::max(0.0F, point.y - edge));
            // The distance is measured vertically, not to the nearest point of the curve.
            at(column, row) = mix(at(column, row), ink.colour, ink.opacity * coverage(edge - point.y));
        }
    }
}

// Walks the curve as straight segments and sets a dot of light at each step of the spacing. More
// segments follow a bend more closely without making the line brighter.
void Canvas::trace(std::function<Point(float)> const& pointAt, std::function<Ink(float)> const& inkAt, int segments)
{
    // Evenly spaced dots add up to a steady line, whatever the speed of the curve.
    auto const spacing = std::max(lineRadius, m_pixel) / 2;
    auto from = pointAt(0);
    float offset = 0;
    for (int segment = 1; segment <= segments; ++segment) {
        auto const position = static_cast<float>(segment) / static_cast<float>(segments);
        auto const to = pointAt(position);
        auto const length = std::hypot(to.x - from.x, to.y - from.y);
        auto light = inkAt(position);
        // Below a height of 250 pixels the line radius is less than a pixel, and illuminate widens
        // it to one. Dimming makes up for that: at height 100 the radius is 0.4 pixels, so the
        // factor is 0.4 / 2 = 0.2.
        light.opacity *= std::min(1.0F, lineRadius / m_pixel) / 2;
        // A segment of length 0 never enters this loop, so nothing is divided by zero.
        for (; offset < length; offset += spacing) {
            illuminate({std::lerp(from.x, to.x, offset / length), std::lerp(from.y, to.y, offset / length)}, light);
        }
        // Carries the remainder into the next segment to keep the spacing even across the joint.
        // With a spacing of 0.004 and a length of 0.010, dots fall at 0, 0.004 and 0.008, and the
        // next segment starts at 0.002.
        offset -= length;
        from = to;
    }
}

std::string Canvas::toPng() const
{
    std::vector<png_byte> channels;
    channels.reserve(m_pixels.size() * 3);
    for (auto const& pixel : m_pixels) {
        for (auto const value : {pixel.red, pixel.green, pixel.blue}) {
            // The clamp keeps the conversion to a byte within range, and adding 0.5 rounds to the
            // nearest: 0.5 becomes 128.
            channels.push_back(static_cast<png_byte>(std::clamp(value, 0.0F, 1.0F) * channelMaximum + 0.5F));
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound for the file. The write call replaces it with the true size, to which the
    // string is then cut. The row stride of 0 stands for tightly packed rows.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, channels.data(), 0, nullptr)) {
        throw std::runtime_error(image.message);
    }
    file.resize(size);
    return file;
}

Point Canvas::centreOf(int column, int row) const
{
    return {(static_cast<float>(column) + 0.5F) * m_pixel - halfWidth(),
            (static_cast<float>(row) + 0.5F) * m_pixel - 0.5F};
}

// Rows are stored one after another. There is no range check, so callers must keep both indices
// inside the picture.
Colour& Canvas::at(int column, int row)
{
    return m_pixels[static_cast<std::size_t>(row * m_width + column)];
}

void Canvas::illuminate(Point point, Ink light)
{
    auto const radius = std::max(lineRadius / m_pixel, 1.0F);
    // The inverse of centreOf: a whole number means the centre of that pixel.
    auto const x = (point.x + halfWidth()) / m_pixel - 0.5F;
    auto const y = (point.y + 0.5F) / m_pixel - 0.5F;
    auto const first = [radius](float centre) { return std::max(0, static_cast<int>(std::ceil(centre - radius))); };
    auto const last = [radius](float centre, int size) {
        return std::min(size - 1, static_cast<int>(centre + radius));
    };

    for (int row = first(y); row <= last(y, m_height); ++row) {
        for (int column = first(x); column <= last(x, m_width); ++column) {
            auto const across = static_cast<float>(column) - x;
            auto const down = static_cast<float>(row) - y;
            auto const amount = light.opacity * std::max(0.0F, 1 - std::sqrt(across * across + down * down) / radius);
            auto& pixel = at(column, row);
            // Light covers a share of what is missing to 1, so overlapping dots brighten without
            // overshooting: 0.5 under full light with an amount of 0.5 becomes 0.75.
            pixel.red += (1 - pixel.red) * light.colour.red * amount;
            pixel.green += (1 - pixel.green) * light.colour.green * amount;
            pixel.blue += (1 - pixel.blue) * light.colour.blue * amount;
        }
    }
}

} // namespace standins::catalogue::artwork
