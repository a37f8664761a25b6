#include "client/cloud/api/HalvexApi.h"

#include "client/cloud/api/HalvexApiDefaultImplementation.h"

namespace qv::cloud::client {

HalvexApi::HalvexApi(Configuration const& configuration, httptransport::Transport& transport, std::stop_token shutdown)
    : m_implementation(
        std::make_unique<HalvexApiDefaultImplementation>(this, configuration, transport, std::move(shutdown)))
{
}

HalvexApi::HalvexApi(std::unique_ptr<HalvexApiImpl> implementation)
    : m_implementation(std::move(implementation))
{
    m_implementation->setInterface(this);
}

HalvexApi::~HalvexApi() = default;

HalvexApiImpl& HalvexApi::implementation() const
{
    return *m_implementation;
}

sdk::Session HalvexApi::getSession() const
{
    return m_implementation->getSession();
}

void HalvexApi::startAccountCreation(AccountCreationData const& data)
{
    m_implementation->startAccountCreation(data);
}

void HalvexApi::cancelAll()
{
    m_implementation->cancelAll();
}

} // namespace qv::cloud::client

#include "moc_HalvexApi.cpp"
