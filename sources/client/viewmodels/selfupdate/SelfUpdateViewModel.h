#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// What the self-update screen shows. Lives on the GUI thread.
class SelfUpdateViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY upToDateChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    /// Tells the window to leave the self-update screen for the main one.
    bool upToDate() const { return m_upToDate; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    /// From 0 to 1.
    float progress() const { return m_progress; }
    /// Rich text, perhaps with links. Empty while there is nothing to retry.
    QString error() const { return m_error; }

    void setUpToDate(bool upToDate);
    void setTitle(QString const& title);
    void setMessage(QString const& message);
    void setProgress(float progress);
    void setError(QString const& error);

Q_SIGNALS:
    void upToDateChanged(bool upToDate);
    void titleChanged(QString const& title);
    void messageChanged(QString const& message);
    void progressChanged(float progress);
    void errorChanged(QString const& error);
    void retryRequested();

public Q_SLOTS:
    void retry();

private:
    bool m_upToDate = false;
    QString m_title;
    QString m_message;
    float m_progress = 0;
    QString m_error;
};

} // namespace qv::cloud::client
