/*
 * Decodes a PNG from a stream with libpng's simplified API. The rest of the stream is read into
 * memory, the header is checked against the pixel limit, and then the pixels are decoded into a
 * local buffer. The picture's members are replaced after all of that has succeeded.
 */
#include "libs/qvlibs/gp/picture/Picture.h"

#include "libs/qvlibs/gp/storage/Stream.h"

#include <png.h>

#include <memory>
#include <utility>

namespace QV::UIA {
namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr std::size_t kAlphaOffset = 3;
constexpr std::uint8_t kOpaque = 0xFF;

/// A few bytes of header can claim any size, and the memory for it is taken before a single pixel is checked.
constexpr std::uint64_t kMaxPixelCount = 8192 * 8192;
// Twice the largest decoded size: 2 * 67,108,864 * 4 bytes, or 512 MiB.
constexpr std::uint64_t kMaxFileSize = 2 * kMaxPixelCount * kBytesPerPixel;

std::vector<std::uint8_t> readRest(GP::Stream& stream)
{
    if (stream.getState() != GP::Stream::eStateGood || stream.getSize() - stream.getPosition() > kMaxFileSize) {
        return {};
    }
    std::vector<std::uint8_t> bytes(stream.getSize() - stream.getPosition());
    // A short read trims the buffer to what arrived. An empty result needs no check of its own, as
    // libpng refuses empty input.
    bytes.resize(stream.read(bytes.data(), bytes.size()));
    return bytes;
}

void makeOpaque(std::vector<std::uint8_t>& pixels)
{
    for (auto alpha = kAlphaOffset; alpha < pixels.size(); alpha += kBytesPerPixel) {
        pixels[alpha] = kOpaque;
    }
}

} // namespace

bool Picture::readPNG(GP::Stream& stream, eOrientation orientation, bool keepAlpha)
{
    auto const encoded = readRest(stream);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on each way out, the early returns included.
    std::unique_ptr<png_image, decltype(&png_image_free)> const release(&image, png_image_free);
    if (png_image_begin_read_from_memory(&image, encoded.data(), encoded.size()) == 0
        || std::uint64_t{image.width} * image.height > kMaxPixelCount) {
        return false;
    }

    // Must be set before the size and stride macros below, which compute from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    auto const rowSize = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // With a negative stride libpng still takes the start of the buffer, but stores the bottom row
    // first. The pixel limit keeps a row to 268,435,456 bytes at most, which fits the signed type.
    auto const stride = orientation == eOrientationBottomUp ? -rowSize : rowSize;
    if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) == 0) {
        return false;
    }
    if (!keepAlpha) {
        makeOpaque(pixels);
    }

    m_width = image.width;
    m_height = image.height;
    m_pixels = std::move(pixels);
    return true;
}

} // namespace QV::UIA
