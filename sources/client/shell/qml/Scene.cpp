#include "client/shell/qml/Scene.h"

#include <QQuickView>

namespace qv::cloud::client {

void loadScene(QQuickView& view)
{
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setMinimumSize({900, 600});
}

} // namespace qv::cloud::client
