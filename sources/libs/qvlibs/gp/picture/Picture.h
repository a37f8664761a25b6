#pragma once

#include <cstdint>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::UIA {

/// A decoded picture: rows of pixels of four bytes each (red, green, blue, alpha).
class Picture final
{
public:
    enum eOrientation
    {
        eOrientationTopDown = 0,
        eOrientationBottomUp = 1,
        eOrientationDefault = eOrientationTopDown,
    };

    /// Decodes the PNG at the stream's position. Without `keepAlpha` every pixel is made opaque. False, with the
    /// picture unchanged, when the stream holds no whole PNG.
    [[nodiscard]] bool readPNG(GP::Stream& stream, eOrientation orientation = eOrientationDefault,
                               bool keepAlpha = true);

    [[nodiscard]] bool empty() const { return m_pixels.empty(); }
    [[nodiscard]] std::uint32_t getWidth() const { return m_width; }
    [[nodiscard]] std::uint32_t getHeight() const { return m_height; }
    [[nodiscard]] std::vector<std::uint8_t> const& getPixels() const { return m_pixels; }

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace QV::UIA
