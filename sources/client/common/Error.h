#pragma once

#include <QMetaType>
#include <QString>

#include <tuple>

namespace qv::cloud::client {

/// Why a download, an installation or a check failed. All three texts are empty when nothing did.
struct Error
{
    QString userMessage;
    QString logMessage;
    QString detail;

    friend bool operator==(Error const&, Error const&) = default;

    friend bool operator<(Error const& left, Error const& right)
    {
        return std::tie(left.userMessage, left.logMessage, left.detail)
               < std::tie(right.userMessage, right.logMessage, right.detail);
    }
};

inline Error makeError(QString const& userMessage, QString const& logMessage, QString const& detail = {})
{
    return {userMessage, logMessage, detail};
}

inline Error makeError(QString const& message)
{
    return makeError(message, message);
}

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::Error)
