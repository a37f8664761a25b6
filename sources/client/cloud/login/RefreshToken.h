#pragma once

#include <QString>

// The refresh token of the last log-in, kept in the keychain for the next start. A keychain that fails is logged and
// costs the user no more than the automatic log-in. The calls block and are safe on any thread.
namespace qv::cloud::client {

/// Empty when there is none.
QString refreshTokenFromKeychain();

/// An empty token takes the place of the old one like any other.
void setRefreshTokenInKeychain(QString const& token);

} // namespace qv::cloud::client
