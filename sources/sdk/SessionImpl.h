#pragma once

#include "sdk/Session.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// The state that all copies of a `Session` share. It lets one task at a time refresh the tokens.
/// Safe to call from any thread.
class Session::Impl
{
public:
    /// Receives the access token to send a request again with; empty when the session is lost.
    using TokenReceiver = std::function<void(std::string const& accessToken)>;

    Impl(std::string accessToken, std::string refreshToken);

    /// Blocks while a refresh is under way.
    [[nodiscard]] std::string accessToken() const;
    [[nodiscard]] std::string refreshToken() const;

    /// Reports that the server found `expiredToken` expired. True makes the caller the one who refreshes, and it owes
    /// a `finishRefresh`. Otherwise somebody else does or did, and `receiver` gets what came of it: at once, or from
    /// their `finishRefresh`.
    ///
    /// This never blocks. Its callers are threads of the pool that the refresh request needs too, and enough of them
    /// waiting would leave none to carry it.
    [[nodiscard]] bool beginRefresh(std::string const& expiredToken, TokenReceiver receiver);

    /// Takes over the tokens of `renewed`, which has none when the refresh failed, and releases whoever waits.
    void finishRefresh(Session const& renewed);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_condition;
    std::string m_accessToken;
    std::string m_refreshToken;
    bool m_refreshing = false;
    std::vector<TokenReceiver> m_waitingReceivers;
};

} // namespace qv::cloud::sdk
