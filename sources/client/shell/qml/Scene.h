#pragma once

class QQmlNetworkAccessManagerFactory;
class QQuickView;

namespace qv::cloud::client {

/// Makes the view show Portavo's scene: sets its style, font, sizes and background, and loads the QML.
/// The QML types must be registered and the context property "backend" set beforehand. The scene fetches its pictures
/// through `pictures`, which the engine calls from its loaders' threads until it ends: it has to outlive the view.
/// GUI thread only.
void loadScene(QQuickView& view, QQmlNetworkAccessManagerFactory& pictures);

} // namespace qv::cloud::client
