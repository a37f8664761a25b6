#pragma once

#include "client/cloud/ProductDownloadInfo.h"

#include <QObject>

namespace qv::cloud::client {

/// Makes sure, before the application downloads its own update, that every volume involved has room for it. Lives on
/// the worker thread.
class SelfUpdateDownloadSizeCheck : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    /// Emits one of the two signals before it returns. `downloadDir` is a local path.
    virtual void start(qv::cloud::client::ProductDownloadInfo const& info, QString const& downloadDir) = 0;

Q_SIGNALS:
    void success(qv::cloud::client::ProductDownloadInfo const& info);
    /// The message is empty unless a volume is short.
    void failure(QString const& errorMessage = QString());
};

} // namespace qv::cloud::client
