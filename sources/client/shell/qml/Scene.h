#pragma once

class QQuickView;

namespace qv::cloud::client {

/// Makes the view show Portavo's scene: sets its style, font, sizes and background, and loads the QML.
/// The QML types must be registered and the context property "backend" set beforehand. GUI thread only.
void loadScene(QQuickView& view);

} // namespace qv::cloud::client
