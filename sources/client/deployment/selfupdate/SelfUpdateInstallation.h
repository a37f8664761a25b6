#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Hands the downloaded update over to the updater application, and then asks the application to quit. Lives on the
/// worker thread; the properties can be read from any.
class SelfUpdateInstallation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class Status
    {
        Idle,
        /// Also after a successful hand-over, while the application is quitting.
        Installing,
        Failed,
    };
    Q_ENUM(Status)

    /// Neither does anything while the status is `Installing`. `restart` tries the last installer again.
    /// @{
    virtual void start(QString const& installerPath, QString const& version) = 0;
    virtual void restart() = 0;
    /// @}

    [[nodiscard]] virtual Status status() const = 0;
    /// Empty unless the last failure was a lack of space.
    [[nodiscard]] virtual QString errorMessage() const = 0;

Q_SIGNALS:
    void statusChanged(qv::cloud::client::SelfUpdateInstallation::Status status);
    void errorMessageChanged(QString const& errorMessage);
    void started();
    void failed(QString const& errorMessage = QString());
    void quit();
};

} // namespace qv::cloud::client
