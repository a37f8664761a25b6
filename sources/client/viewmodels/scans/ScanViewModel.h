#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Shows whether what fills a product list is being refreshed, and lets the window ask for that. Lives on the GUI
/// thread.
class ScanViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    bool refreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

Q_SIGNALS:
    void refreshingChanged(bool refreshing);
    void refreshRequested();

public Q_SLOTS:
    void refresh();

private:
    bool m_refreshing = false;
};

} // namespace qv::cloud::client
