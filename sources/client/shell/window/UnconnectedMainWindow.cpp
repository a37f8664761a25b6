/*
 * Shows the QML scene over the view models. The constructor only sets the title; a derived class
 * has to call `setupQml` once its connections stand.
 */
#include "client/shell/window/UnconnectedMainWindow.h"

#include "client/shell/qml/Scene.h"
#include "client/viewmodels/QmlBackend.h"
#include "client/viewmodels/ViewModels.h"

#include <QQmlContext>

#include <stdexcept>

namespace qv::cloud::client {

UnconnectedMainWindow::UnconnectedMainWindow(ViewModels& viewModels, QQmlNetworkAccessManagerFactory& pictures)
    : m_viewModels(viewModels)
    , m_pictures(pictures)
{
    retranslateUI();
}

UnconnectedMainWindow::~UnconnectedMainWindow()
{
    // The scene has to go before the map that it is bound to.
    setSource({});
}

// Opens nothing itself: it emits the view model's signal and leaves the dialog to whoever listens.
void UnconnectedMainWindow::showAboutDialog()
{
    Q_EMIT m_viewModels.about.showAboutDialog();
}

void UnconnectedMainWindow::retranslateUI()
{
    setTitle(tr("Portavo"));
}

// The map and both context properties have to be in place before `loadScene`, since bindings in
// the scene read them while it loads.
void UnconnectedMainWindow::setupQml()
{
    fillBackend(m_backend, m_viewModels);
    rootContext()->setContextProperty(QStringLiteral("backend"), &m_backend);
    rootContext()->setContextProperty(QStringLiteral("window"), this);
    loadScene(*this, m_pictures);
    // Qt reports a failed load only through the status, so it is turned into an exception here.
    if (status() == Error) {
        throw std::runtime_error("The window's scene did not load");
    }
}

} // namespace qv::cloud::client

#include "moc_UnconnectedMainWindow.cpp"
