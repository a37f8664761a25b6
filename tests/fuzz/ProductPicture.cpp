// Product pictures, which the cloud and the product folders supply as PNG files. A picture that decodes has as many
// pixels as its size says, in either orientation; one that does not leaves the picture empty.

#include "libs/qvlibs/gp/picture/Picture.h"
#include "libs/qvlibs/gp/storage/MemoryStream.h"
#include "tests/fuzz/Harness.h"

using namespace QV;

namespace {

constexpr std::size_t bytesPerPixel = 4;

void decode(std::uint8_t const* data, std::size_t size, UIA::Picture::eOrientation orientation, bool keepAlpha)
{
    GP::MemoryStream stream(data, size);
    UIA::Picture picture;
    if (!picture.readPNG(stream, orientation, keepAlpha)) {
        FUZZ_CHECK(picture.empty());
        return;
    }
    FUZZ_CHECK(picture.getPixels().size() == std::size_t{picture.getWidth()} * picture.getHeight() * bytesPerPixel);
    if (!keepAlpha) {
        for (std::size_t alpha = bytesPerPixel - 1; alpha < picture.getPixels().size(); alpha += bytesPerPixel) {
            FUZZ_CHECK(picture.getPixels()[alpha] == 0xff);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    decode(data, size, UIA::Picture::eOrientationTopDown, true);
    decode(data, size, UIA::Picture::eOrientationBottomUp, false);
    return 0;
}
