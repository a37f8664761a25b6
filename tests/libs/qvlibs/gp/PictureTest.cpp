/*
 * Encodes tiny images with libpng in memory and reads them back through Picture, to fix the order
 * and size of the decoded pixels and what remains after damaged input. One Picture is reused
 * within a test, so each decode must also replace what the one before it left.
 */
#include "libs/qvlibs/gp/picture/Picture.h"

#include "libs/qvlibs/gp/storage/MemoryStream.h"

#include <gmock/gmock.h>
#include <png.h>

namespace QV::UIA {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;

/// One column of two pixels.
Bytes encode(png_uint_32 format, Bytes const& pixels)
{
    // libpng requires the structure to be zeroed apart from the fields set here.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = 2;
    image.format = format;
    Bytes encoded(1024);
    auto size = encoded.size();
    // A row stride of 0 means tightly packed rows. The call sets size to the bytes written, which
    // the resize then uses.
    EXPECT_TRUE(png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr));
    encoded.resize(size);
    return encoded;
}

template <typename... Options>
bool decode(Picture& picture, Bytes const& encoded, Options... options)
{
    GP::MemoryStream stream(encoded.data(), encoded.size());
    return picture.readPNG(stream, options...);
}

TEST(Picture, DecodesToFourBytesAPixel)
{
    auto const translucent = encode(PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8});
    Picture picture;

    ASSERT_TRUE(decode(picture, translucent));
    EXPECT_EQ(std::pair(picture.getWidth(), picture.getHeight()), std::pair(1U, 2U));
    EXPECT_THAT(picture.getPixels(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    // Bottom-up swaps the two rows, and false gives up the alpha, so 4 and 8 both become 255.
    ASSERT_TRUE(decode(picture, translucent, Picture::eOrientationBottomUp, false));
    EXPECT_THAT(picture.getPixels(), ElementsAre(5, 6, 7, 255, 1, 2, 3, 255));
    ASSERT_TRUE(decode(picture, encode(PNG_FORMAT_GRAY, {10, 20})));
    EXPECT_THAT(picture.getPixels(), ElementsAre(10, 10, 10, 255, 20, 20, 20, 255));
}

TEST(Picture, DamagedDataLeavesItEmpty)
{
    // The closing PNG chunk has no data: four bytes each of length, type and checksum. Cuts that
    // reach only into this chunk are left out of the loop.
    constexpr std::size_t endChunkSize = 12;
    auto const sound = encode(PNG_FORMAT_GRAY, {10, 20});
    Picture picture;

    for (std::size_t size = 0; size < sound.size() - endChunkSize; ++size) {
        EXPECT_FALSE(decode(picture, Bytes(sound.data(), sound.data() + size))) << size;
    }
    auto flipped = sound;
    // The four bytes just before the end chunk are a checksum, so this changes a data byte that
    // the checksum covers while the length stays right.
    flipped[sound.size() - endChunkSize - 8] ^= 0xFF;
    EXPECT_FALSE(decode(picture, flipped));
    EXPECT_TRUE(picture.empty());
}

} // namespace
} // namespace QV::UIA
