#pragma once

#include <QByteArray>
#include <QSize>

namespace qv::cloud::client {

/// How many pixels a decoder will allocate for `picture`, read from its header alone: a picture may declare far more
/// than it carries, and a decoder allocates what it declares before it reads a single pixel. An invalid size when the
/// header tells none, or when `picture` is of a kind whose header need not tell it (an icon file, for one). Safe to
/// call from any thread.
[[nodiscard]] QSize declaredPictureSize(QByteArray const& picture);

} // namespace qv::cloud::client
