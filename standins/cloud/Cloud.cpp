#include "standins/cloud/Cloud.h"

#include "standins/cloud/http/Server.h"

#include <fmt/format.h>

#include <utility>

namespace standins::cloud {

Cloud::Cloud(Options const& options)
    : m_accounts(options.stateFolder / "accounts.json", options.accessTokenLifetime)
    , m_catalogue(options.stateFolder / "packages")
{
    m_catalogue.addGenerated(options.generatedProducts);
    m_server = std::make_unique<Server>(*this, options.port);
    m_server->start();
}

Cloud::~Cloud()
{
    // While every member is still there for the requests under way.
    m_server->stop();
}

std::uint16_t Cloud::port() const
{
    return m_server->port();
}

std::string Cloud::url() const
{
    return fmt::format("{}://{}:{}", scheme, host, port());
}

Accounts::Licences Cloud::licences(std::string const& email) const
{
    auto licences = m_accounts.licences(email);
    return licences ? std::move(*licences) : m_catalogue.licensedProducts();
}

Cloud::FeatureToggles Cloud::featureToggles() const
{
    std::scoped_lock const lock{m_togglesMutex};
    return m_toggles;
}

void Cloud::setFeatureToggles(FeatureToggles toggles)
{
    std::scoped_lock const lock{m_togglesMutex};
    m_toggles = std::move(toggles);
}

} // namespace standins::cloud
