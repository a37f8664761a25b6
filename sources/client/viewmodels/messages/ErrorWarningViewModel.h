#pragma once

#include "client/common/LogMessage.h"

#include <QObject>
#include <QReadWriteLock>

namespace qv::cloud::client {

/// The last message for the user, which the window shows in its banner. Lives on the GUI thread, but is safe to use
/// from any.
class ErrorWarningViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Severity severity READ severity NOTIFY modelUpdated)
    Q_PROPERTY(QString title READ title NOTIFY modelUpdated)
    Q_PROPERTY(QString description READ description NOTIFY modelUpdated)
    Q_PROPERTY(Qt::TextFormat descriptionTextFormat READ descriptionTextFormat NOTIFY modelUpdated)

public:
    /// `LogMessage::Severity`, for QML.
    enum Severity
    {
        None = static_cast<int>(LogMessage::Severity::None),
        Information = static_cast<int>(LogMessage::Severity::Information),
        Notice = static_cast<int>(LogMessage::Severity::Notice),
        Warning = static_cast<int>(LogMessage::Severity::Warning),
        Error = static_cast<int>(LogMessage::Severity::Error),
        Critical = static_cast<int>(LogMessage::Severity::Critical),
    };
    Q_ENUM(Severity)

    Severity severity() const { return static_cast<Severity>(lastMessage().severity); }
    QString title() const { return lastMessage().title; }
    QString description() const { return lastMessage().text; }
    Qt::TextFormat descriptionTextFormat() const { return lastMessage().textFormat; }

Q_SIGNALS:
    /// Also for a message that equals the last one, so that a dismissed banner comes back.
    void modelUpdated();

public Q_SLOTS:
    void setLogMessage(qv::cloud::client::LogMessage message);
    /// Leaves no message, if the last one concerns `subject`.
    void withdrawLogMessage(qv::cloud::client::LogMessage::Subject subject);

private:
    LogMessage lastMessage() const;

    mutable QReadWriteLock m_lock;
    LogMessage m_message;
};

} // namespace qv::cloud::client
