#pragma once

#include "libs/commons/UPID.h"
#include "sdk/AccountData.h"
#include "sdk/ApiException.h"
#include "sdk/Changelog.h"
#include "sdk/ClientConfiguration.h"
#include "sdk/Download.h"
#include "sdk/Exception.h"
#include "sdk/FeatureToggles.h"
#include "sdk/HttpStatusCodeException.h"
#include "sdk/OwnedProduct.h"
#include "sdk/ProductDownloadMetadata.h"
#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/ProductResource.h"
#include "sdk/SDKTask.h"
#include "sdk/Session.h"

#include <string>
#include <vector>

namespace qv::cloud::sdk {

class AccountCreationTaskImpl;
class AllResourcesTaskImpl;
class BulkProductDownloadMetadataAsJsonTaskImpl;
class ChangelogTaskImpl;
class DownloadImpl;
class FeatureTogglesTaskImpl;
class LogInTaskImpl;
class MetalinkFileTaskImpl;
class OwnedProductsTaskImpl;
class ProductDownloadMetadataAsJsonTaskImpl;
class ProductDownloadMetadataTaskImpl;
class RefreshTokenTaskImpl;

/// The entry into the cloud API: each method starts one call and returns its handle, whose `get` gives the result or
/// throws the failure. A client is cheap, and calls outlive the one that started them.
///
/// A method that takes a `Session` first waits for any refresh of it that is under way. When the server reports the
/// session expired, the call refreshes it and is sent again, so that very object must live until the call has ended.
class Client
{
public:
    Client(std::string appToken, ClientConfiguration configuration);

    SDKTask<LogInData, Session, LogInTaskImpl> logIn(LogInData const& data) const;
    SDKTask<RefreshTokenData, Session, RefreshTokenTaskImpl> tokenLogIn(std::string const& refreshToken) const;
    SDKTask<AccountCreationData, Session, AccountCreationTaskImpl> createAccount(AccountCreationData const& data) const;

    SDKTask<DownloadRequest, DownloadResponse, DownloadImpl> downloadProductInfo(DownloadRequest const& request) const;

    /// Throws `std::invalid_argument` at once when the request has no type.
    SDKTask<ProductDownloadMetadataRequest, std::vector<ProductDownloadMetadata>, ProductDownloadMetadataTaskImpl>
    retrieveProductDownloadMetadata(ProductDownloadMetadataRequest const& request, Session& session) const;

    /// Throws `std::invalid_argument` at once when the request has no type.
    SDKTask<ProductDownloadMetadataRequest, std::string, ProductDownloadMetadataAsJsonTaskImpl>
    retrieveProductDownloadMetadataAsJson(ProductDownloadMetadataRequest const& request, Session& session) const;

    /// The result is the server's JSON text.
    SDKTask<ArtifactType, std::string, BulkProductDownloadMetadataAsJsonTaskImpl>
    retrieveProductDownloadMetadataInBulk(ArtifactType type, Session& session) const;

    SDKTask<std::string, ProductResources, AllResourcesTaskImpl> retrieveAllResources() const;

    /// `path` is the `url` of a file in the download metadata; the result is the metalink document.
    SDKTask<std::string, std::string, MetalinkFileTaskImpl> getMetalinkFile(std::string const& path,
                                                                            Session& session) const;

    SDKTask<std::string, std::vector<OwnedProduct>, OwnedProductsTaskImpl>
    retrieveOwnedProducts(Session& session) const;

    SDKTask<ChangelogRequest, Changelog, ChangelogTaskImpl> getChangelog(ChangelogRequest const& request) const;

    SDKTask<commons::UPID, FeatureToggles, FeatureTogglesTaskImpl> getFeatureToggles(commons::UPID const& upid,
                                                                                     Session& session) const;

private:
    std::string m_appToken;
    ClientConfiguration m_configuration;
};

} // namespace qv::cloud::sdk
