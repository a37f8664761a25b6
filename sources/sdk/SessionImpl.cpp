#include "sdk/SessionImpl.h"

#include <utility>

namespace qv::cloud::sdk {

Session::Impl::Impl(std::string accessToken, std::string refreshToken)
    : m_accessToken(std::move(accessToken))
    , m_refreshToken(std::move(refreshToken))
{
}

std::string Session::Impl::accessToken() const
{
    std::unique_lock lock{m_mutex};
    m_condition.wait(lock, [this] { return !m_refreshing; });
    return m_accessToken;
}

std::string Session::Impl::refreshToken() const
{
    std::scoped_lock const lock{m_mutex};
    return m_refreshToken;
}

bool Session::Impl::beginRefresh(std::string const& expiredToken, TokenReceiver receiver)
{
    std::unique_lock lock{m_mutex};
    if (m_refreshing) {
        m_waitingReceivers.push_back(std::move(receiver));
        return false;
    }
    if (expiredToken == m_accessToken) {
        m_refreshing = true;
        return true;
    }

    auto const newerToken = m_accessToken;
    lock.unlock();
    receiver(newerToken);
    return false;
}

void Session::Impl::finishRefresh(Session const& renewed)
{
    auto const newAccessToken = renewed.accessToken();
    auto newRefreshToken = renewed.refreshToken();

    std::vector<TokenReceiver> receivers;
    {
        std::scoped_lock const lock{m_mutex};
        m_accessToken = newAccessToken;
        m_refreshToken = std::move(newRefreshToken);
        m_refreshing = false;
        receivers.swap(m_waitingReceivers);
    }
    m_condition.notify_all();
    for (auto const& receiver : receivers) {
        receiver(newAccessToken);
    }
}

} // namespace qv::cloud::sdk
