#include "client/shell/qml/Scene.h"

#include "client/shell/qml/support/Countdown.h"
#include "client/shell/qml/support/FolderChooser.h"
#include "client/shell/qml/support/Format.h"
#include "client/shell/qml/support/IconProvider.h"
#include "client/shell/qml/support/LinkOpener.h"
#include "client/shell/qml/support/ProductTracker.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

#include <mutex>

// Q_INIT_RESOURCE declares a function of the global namespace.
static void linkSceneResources()
{
    Q_INIT_RESOURCE(scene);
}

namespace qv::cloud::client {

namespace {

constexpr QSize minimumSize{900, 600};
constexpr QSize firstSize{1220, 780};
constexpr auto supportModule = "com.velmora.client.Scene";

void prepareProcess()
{
    linkSceneResources();
    // The components draw themselves; the plainest style is the cheapest base, whatever the desktop prefers.
    QQuickStyle::setStyle(QStringLiteral("Default"));
    qmlRegisterType<Countdown>(supportModule, 1, 0, "Countdown");
    qmlRegisterType<FolderChooser>(supportModule, 1, 0, "FolderChooser");
    qmlRegisterType<ProductTracker>(supportModule, 1, 0, "ProductTracker");
    qmlRegisterSingletonType<Format>(supportModule, 1, 0, "Format", [](QQmlEngine*, QJSEngine*) { return new Format; });
    qmlRegisterSingletonType<LinkOpener>(supportModule, 1, 0, "Links",
                                         [](QQmlEngine*, QJSEngine*) { return new LinkOpener; });
}

} // namespace

void loadScene(QQuickView& view, QQmlNetworkAccessManagerFactory& pictures)
{
    static std::once_flag prepared;
    std::call_once(prepared, prepareProcess);

    view.engine()->addImageProvider(QStringLiteral("icon"), new IconProvider);
    view.engine()->setNetworkAccessManagerFactory(&pictures);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setMinimumSize(minimumSize);
    view.resize(firstSize);
    view.setSource(QUrl(QStringLiteral("qrc:/scene/Main.qml")));

    if (auto const* root = view.rootObject()) {
        view.setColor(root->property("backgroundColor").value<QColor>());
    }
}

} // namespace qv::cloud::client
