#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Where the window reports the actions that the usage statistics count. Lives on the GUI thread.
class UsageLogViewModel final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void productDetailViewOpened();
    void installAllFullProductsRequested();

public Q_SLOTS:
    void notifyProductDetailViewOpened();
    void notifyInstallAllFullProductsRequested();
};

} // namespace qv::cloud::client
