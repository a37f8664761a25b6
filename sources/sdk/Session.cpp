#include "sdk/Session.h"

#include "sdk/SessionImpl.h"

#include <utility>

namespace qv::cloud::sdk {

Session::Session()
    : Session({}, {})
{
}

Session::Session(std::string accessToken, std::string refreshToken)
    : m_impl(std::make_shared<Impl>(std::move(accessToken), std::move(refreshToken)))
{
}

std::string Session::accessToken() const
{
    return m_impl->accessToken();
}

std::string Session::refreshToken() const
{
    return m_impl->refreshToken();
}

} // namespace qv::cloud::sdk
