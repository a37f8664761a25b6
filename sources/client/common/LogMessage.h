#pragma once

#include <QMetaType>
#include <QString>

namespace qv::cloud::client {

/// A message for the user, on its way to the window's banner.
struct LogMessage
{
    enum class Severity
    {
        None,
        Information,
        Notice,
        Warning,
        Error,
        Critical,
    };

    /// Whom the message concerns: the products of the account that is signed in, or the application itself.
    enum class Subject
    {
        Account,
        Application,
    };

    Severity severity = Severity::None;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::PlainText;
    Subject subject = Subject::Account;

    friend bool operator==(LogMessage const&, LogMessage const&) = default;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::LogMessage)
