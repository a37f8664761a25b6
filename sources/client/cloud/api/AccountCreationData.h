#pragma once

#include <QMetaType>
#include <QString>

namespace qv::cloud::client {

/// What the user enters for a new account.
struct AccountCreationData
{
    QString email;
    QString password;
    QString firstName;
    QString lastName;

    friend bool operator==(AccountCreationData const&, AccountCreationData const&) = default;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::AccountCreationData)
