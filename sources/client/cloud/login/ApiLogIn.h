#pragma once

#include "client/cloud/api/HalvexApi.h"
#include "client/cloud/login/ILogIn.h"
#include "client/cloud/login/RefreshToken.h"
#include "client/common/GuardedText.h"

#include <atomic>
#include <functional>

namespace qv::cloud::client {

/// The log-in to the cloud account. It follows the facade whoever made the call, so a new account signs the user in and
/// a lost session signs them out. A request to log in is dropped unless the state is `notAuthenticated`.
class ApiLogIn final : public ILogIn
{
    Q_OBJECT

public:
    using RefreshTokenReader = std::function<QString()>;
    using RefreshTokenWriter = std::function<void(QString const&)>;

    explicit ApiLogIn(HalvexApi& api, RefreshTokenReader readRefreshToken = refreshTokenFromKeychain,
                      RefreshTokenWriter writeRefreshToken = setRefreshTokenInKeychain);

    /// Does nothing without a stored refresh token.
    void autoLogIn() override;
    void logIn(QString const& username, QString const& password) override;
    void logOut() override;

    [[nodiscard]] LogInModel::AuthenticationState authenticationState() const override;
    [[nodiscard]] QString error() const override;

private:
    using State = LogInModel::AuthenticationState;

    void handleLoginResult(QString const& username, QString const& password, QString const& refreshToken);
    void handleLoginFailure(HalvexApi::Result const& result);
    void handleLogoutResult();

    /// True for just one of several threads that try at once.
    [[nodiscard]] bool beginAuthenticating();
    void setState(State state);
    void setError(QString const& error);

    HalvexApi& m_api;
    RefreshTokenReader const m_readRefreshToken;
    RefreshTokenWriter const m_writeRefreshToken;
    std::atomic<State> m_state{State::notAuthenticated};
    GuardedText m_error;
};

} // namespace qv::cloud::client
