#include "client/cloud/login/RefreshToken.h"

#include "client/common/Keychain.h"
#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

namespace {

constexpr auto storeName = "Portavo";
constexpr auto key = "API";

} // namespace

QString refreshTokenFromKeychain()
{
    try {
        if (auto const token = Keychain{storeName}.retrieve(key)) {
            return QString::fromStdString(*token);
        }
        qCDebug(lcLogin) << "Refresh token does not exist in keychain.";
    } catch (keychain_error const& error) {
        qCDebug(lcLogin) << "Unable to retrieve refresh token: " << error.what();
    }
    return {};
}

void setRefreshTokenInKeychain(QString const& token)
{
    try {
        Keychain{storeName}.store(key, token.toStdString());
    } catch (keychain_error const& error) {
        qCDebug(lcLogin) << "Error in storing refresh token. " << error.what();
    }
}

} // namespace qv::cloud::client
