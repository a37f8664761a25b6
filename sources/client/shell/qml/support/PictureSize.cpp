#include "client/shell/qml/support/PictureSize.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace qv::cloud::client {

namespace {

/// A GIF's header: its signature, then the width and height of its logical screen, 16 bits each, least significant
/// byte first.
struct GifHeader
{
    static constexpr std::array<char const*, 2> signatures{"GIF87a", "GIF89a"};
    static constexpr qsizetype signatureSize = 6;
    static constexpr qsizetype widthOffset = 6;
    static constexpr qsizetype heightOffset = 8;
    static constexpr qsizetype size = 10;
};

/// Qt's reader gives a GIF's first frame, but its decoder paints every frame on a canvas of the logical screen.
QSize gifLogicalScreen(QByteArray const& picture)
{
    if (picture.size() < GifHeader::size
        || std::none_of(GifHeader::signatures.begin(), GifHeader::signatures.end(), [&](char const* signature) {
               return picture.startsWith(QByteArray::fromRawData(signature, GifHeader::signatureSize));
           })) {
        return {};
    }
    auto const* const bytes = picture.constData();
    return {qFromLittleEndian<quint16>(bytes + GifHeader::widthOffset),
            qFromLittleEndian<quint16>(bytes + GifHeader::heightOffset)};
}

/// Qt's reader gives a bitmap's height as its header has it, negative for rows that run from the top down, and its
/// decoder allocates as many rows either way. The most negative height has no magnitude of its kind, and tells none.
QSize bitmapSize(QSize declared)
{
    if (declared.height() == std::numeric_limits<int>::min()) {
        return {};
    }
    return {declared.width(), std::abs(declared.height())};
}

/// The kinds of picture whose header tells the size that their decoder allocates. An icon file, for one, is not: its
/// directory may name 16 × 16 for a picture inside that declares a size of its own.
constexpr std::array<char const*, 5> sizedFormats{"png", "jpeg", "gif", "bmp", "svg"};

bool tellsItsSize(QByteArray const& format)
{
    return std::any_of(sizedFormats.begin(), sizedFormats.end(), [&](char const* sized) { return format == sized; });
}

} // namespace

QSize declaredPictureSize(QByteArray const& picture)
{
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader{&buffer};
    if (!tellsItsSize(reader.format())) {
        return {};
    }
    auto const declared = reader.format() == "bmp" ? bitmapSize(reader.size()) : reader.size();
    auto const canvas = gifLogicalScreen(picture);
    if (!canvas.isValid()) {
        return declared;
    }
    return declared.isValid() ? declared.expandedTo(canvas) : canvas;
}

} // namespace qv::cloud::client
