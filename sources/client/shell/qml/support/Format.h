#pragma once

#include <QObject>
#include <QUrl>

namespace qv::cloud::client {

/// The conversions of Qt that QML cannot call by itself; the singleton `Format` of the scene.
class Format : public QObject
{
    Q_OBJECT

public:
    /// In the user's locale and in powers of 1000, as the Finder counts: "1.4 GB".
    Q_INVOKABLE QString dataSize(double bytes) const;
    Q_INVOKABLE QString localPath(QUrl const& url) const;
    Q_INVOKABLE QUrl fileUrl(QString const& path) const;
};

} // namespace qv::cloud::client
