#pragma once

#include <QQuickImageProvider>

namespace qv::cloud::client {

/// Draws the theme's vector icons in any colour and size: "image://icon/<name>/<rrggbb>". Tinting them here needs no
/// shader, so it also works with the software renderer. Safe to call from any thread.
class IconProvider final : public QQuickImageProvider
{
public:
    IconProvider();

    QImage requestImage(QString const& id, QSize* size, QSize const& requestedSize) override;
};

} // namespace qv::cloud::client
