#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Fetches the installer of the application's own update. Lives on the worker thread; the properties can be read from
/// any.
class ISelfUpdateDownload : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class Status
    {
        Idle,
        Downloading,
        Failed,
        Succeeded,
    };
    Q_ENUM(Status)

    [[nodiscard]] virtual Status status() const = 0;
    /// From 0 to 1.
    [[nodiscard]] virtual float progress() const = 0;
    [[nodiscard]] virtual QString errorMessage() const = 0;

public Q_SLOTS:
    /// Blocks until the download has ended. Does nothing while one is running.
    virtual void start() = 0;

Q_SIGNALS:
    void statusChanged(qv::cloud::client::ISelfUpdateDownload::Status status);
    void progressChanged(float progress);
    void errorMessageChanged(QString const& errorMessage);
    /// The version has all four components.
    void succeeded(QString const& path, QString const& packageVersion);
    void failed(QString const& errorMessage = QString());
};

} // namespace qv::cloud::client
