#include "sdk/Client.h"

#include "sdk/endpoints/AccountCreationTaskImpl.h"
#include "sdk/endpoints/AllResourcesTaskImpl.h"
#include "sdk/endpoints/BulkProductDownloadMetadataAsJsonTaskImpl.h"
#include "sdk/endpoints/ChangelogTaskImpl.h"
#include "sdk/endpoints/DownloadImpl.h"
#include "sdk/endpoints/FeatureTogglesTaskImpl.h"
#include "sdk/endpoints/LogInTaskImpl.h"
#include "sdk/endpoints/MetalinkFileTaskImpl.h"
#include "sdk/endpoints/OwnedProductsTaskImpl.h"
#include "sdk/endpoints/ProductDownloadMetadataAsJsonTaskImpl.h"
#include "sdk/endpoints/ProductDownloadMetadataTaskImpl.h"
#include "sdk/endpoints/RefreshTokenTaskImpl.h"

#include <memory>
#include <utility>

namespace qv::cloud::sdk {

template <class Req, class Resp, class Impl>
Resp SDKTask<Req, Resp, Impl>::get() const
{
    return m_task->get();
}

template <class Req, class Resp, class Impl>
void SDKTask<Req, Resp, Impl>::setOnDoneCallback(std::function<void()> callback) const
{
    m_task->setOnDoneCallback(std::move(callback));
}

template <class Req, class Resp, class Impl>
bool SDKTask<Req, Resp, Impl>::hasOnDoneCallback() const
{
    return m_task->hasOnDoneCallback();
}

template <class Req, class Resp, class Impl>
void SDKTask<Req, Resp, Impl>::cancel() const
{
    m_task->cancel();
}

template class SDKTask<LogInData, Session, LogInTaskImpl>;
template class SDKTask<RefreshTokenData, Session, RefreshTokenTaskImpl>;
template class SDKTask<AccountCreationData, Session, AccountCreationTaskImpl>;
template class SDKTask<DownloadRequest, DownloadResponse, DownloadImpl>;
template class SDKTask<ProductDownloadMetadataRequest, std::vector<ProductDownloadMetadata>,
                       ProductDownloadMetadataTaskImpl>;
template class SDKTask<ProductDownloadMetadataRequest, std::string, ProductDownloadMetadataAsJsonTaskImpl>;
template class SDKTask<ArtifactType, std::string, BulkProductDownloadMetadataAsJsonTaskImpl>;
template class SDKTask<std::string, ProductResources, AllResourcesTaskImpl>;
template class SDKTask<std::string, std::string, MetalinkFileTaskImpl>;
template class SDKTask<std::string, std::vector<OwnedProduct>, OwnedProductsTaskImpl>;
template class SDKTask<ChangelogRequest, Changelog, ChangelogTaskImpl>;
template class SDKTask<commons::UPID, FeatureToggles, FeatureTogglesTaskImpl>;

namespace {

template <class Impl>
auto start(std::shared_ptr<Impl> task, typename Impl::Request const& request)
{
    task->start(request);
    return SDKTask<typename Impl::Request, typename Impl::Response, Impl>{std::move(task)};
}

template <class Impl>
auto start(std::shared_ptr<Impl> task, typename Impl::Request const& request, Session& session)
{
    task->setSession(session);
    return start(std::move(task), request);
}

} // namespace

Client::Client(std::string appToken, ClientConfiguration configuration)
    : m_appToken(std::move(appToken))
    , m_configuration(std::move(configuration))
{
}

SDKTask<LogInData, Session, LogInTaskImpl> Client::logIn(LogInData const& data) const
{
    return start(std::make_shared<LogInTaskImpl>(m_configuration, m_appToken), data);
}

SDKTask<RefreshTokenData, Session, RefreshTokenTaskImpl> Client::tokenLogIn(std::string const& refreshToken) const
{
    return start(std::make_shared<RefreshTokenTaskImpl>(m_configuration, refreshToken), {});
}

SDKTask<AccountCreationData, Session, AccountCreationTaskImpl>
Client::createAccount(AccountCreationData const& data) const
{
    return start(std::make_shared<AccountCreationTaskImpl>(m_configuration, m_appToken), data);
}

SDKTask<DownloadRequest, DownloadResponse, DownloadImpl>
Client::downloadProductInfo(DownloadRequest const& request) const
{
    return start(std::make_shared<DownloadImpl>(m_configuration, m_appToken), request);
}

SDKTask<ProductDownloadMetadataRequest, std::vector<ProductDownloadMetadata>, ProductDownloadMetadataTaskImpl>
Client::retrieveProductDownloadMetadata(ProductDownloadMetadataRequest const& request, Session& session) const
{
    auto task = std::make_shared<ProductDownloadMetadataTaskImpl>(m_configuration, session.accessToken(), request);
    return start(std::move(task), request, session);
}

SDKTask<ProductDownloadMetadataRequest, std::string, ProductDownloadMetadataAsJsonTaskImpl>
Client::retrieveProductDownloadMetadataAsJson(ProductDownloadMetadataRequest const& request, Session& session) const
{
    auto task =
        std::make_shared<ProductDownloadMetadataAsJsonTaskImpl>(m_configuration, session.accessToken(), request);
    return start(std::move(task), request, session);
}

SDKTask<ArtifactType, std::string, BulkProductDownloadMetadataAsJsonTaskImpl>
Client::retrieveProductDownloadMetadataInBulk(ArtifactType type, Session& session) const
{
    auto task =
        std::make_shared<BulkProductDownloadMetadataAsJsonTaskImpl>(m_configuration, session.accessToken(), type);
    return start(std::move(task), type, session);
}

SDKTask<std::string, ProductResources, AllResourcesTaskImpl> Client::retrieveAllResources() const
{
    return start(std::make_shared<AllResourcesTaskImpl>(m_configuration, m_appToken), {});
}

SDKTask<std::string, std::string, MetalinkFileTaskImpl> Client::getMetalinkFile(std::string const& path,
                                                                                Session& session) const
{
    return start(std::make_shared<MetalinkFileTaskImpl>(m_configuration, session.accessToken(), path), path, session);
}

SDKTask<std::string, std::vector<OwnedProduct>, OwnedProductsTaskImpl>
Client::retrieveOwnedProducts(Session& session) const
{
    return start(std::make_shared<OwnedProductsTaskImpl>(m_configuration, session.accessToken()), {}, session);
}

SDKTask<ChangelogRequest, Changelog, ChangelogTaskImpl> Client::getChangelog(ChangelogRequest const& request) const
{
    return start(std::make_shared<ChangelogTaskImpl>(m_configuration, m_appToken, request), request);
}

SDKTask<commons::UPID, FeatureToggles, FeatureTogglesTaskImpl> Client::getFeatureToggles(commons::UPID const& upid,
                                                                                         Session& session) const
{
    return start(std::make_shared<FeatureTogglesTaskImpl>(m_configuration, session.accessToken(), upid), upid, session);
}

} // namespace qv::cloud::sdk
