/*
 * Renders the SVG named by the first part of the id at the requested size, then tints it with the
 * second; an icon that cannot be read comes back null.
 */
#include "client/shell/qml/support/IconProvider.h"

#include <QImageReader>
#include <QPainter>

namespace qv::cloud::client {

IconProvider::IconProvider()
    : QQuickImageProvider(Image)
{
}

QImage IconProvider::requestImage(QString const& id, QSize* size, QSize const& requestedSize)
{
    QImageReader reader(QStringLiteral(":/scene/theme/icons/%1.svg").arg(id.section('/', 0, 0)));
    reader.setScaledSize(requestedSize);
    auto icon = reader.read();
    if (!icon.isNull()) {
        QPainter painter(&icon);
        // Replaces the colour but keeps the icon's own alpha, so its smooth edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(icon.rect(), QColor('#' + id.section('/', 1, 1)));
    }
    *size = icon.size();
    return icon;
}

} // namespace qv::cloud::client
