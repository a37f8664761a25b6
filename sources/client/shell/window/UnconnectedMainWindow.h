#pragma once

#include <QQmlPropertyMap>
#include <QQuickView>

class QQmlNetworkAccessManagerFactory;

namespace qv::cloud::client {

struct ViewModels;

/// The window over the view models, which knows nothing of the services. Lives on the GUI thread.
class UnconnectedMainWindow : public QQuickView
{
    Q_OBJECT

public:
    /// The view models have to outlive the window, and so has `pictures`, through which the scene fetches its pictures.
    UnconnectedMainWindow(ViewModels& viewModels, QQmlNetworkAccessManagerFactory& pictures);
    ~UnconnectedMainWindow() override;

    /// What QML knows as `backend`.
    QQmlPropertyMap const& qmlPropertyMap() const { return m_backend; }

public Q_SLOTS:
    void showAboutDialog();
    void retranslateUI();

protected:
    /// @throws std::runtime_error when the scene does not load.
    void setupQml();

    ViewModels& viewModels() const { return m_viewModels; }

private:
    ViewModels& m_viewModels;
    QQmlNetworkAccessManagerFactory& m_pictures;
    QQmlPropertyMap m_backend;
};

} // namespace qv::cloud::client
