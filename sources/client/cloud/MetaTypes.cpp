#include "client/cloud/MetaTypes.h"

#include "client/cloud/ProductDownloadInfo.h"
#include "client/cloud/api/HalvexApi.h"
#include "client/cloud/login/LogInModel.h"
#include "client/cloud/selfupdate/SelfUpdateCheck.h"

namespace qv::cloud::client {

void registerCloudMetaTypes()
{
    registerCommonMetaTypes();

    qRegisterMetaType<AccountCreationData>();
    qRegisterMetaType<HalvexApi::DownloadResult>();
    qRegisterMetaType<HalvexApi::Result>();
    qRegisterMetaType<LogInModel::AuthenticationState>();
    qRegisterMetaType<ProductDownloadInfo>();
    qRegisterMetaType<QVector<ProductDownloadInfo>>();
    qRegisterMetaType<QVector<sdk::ProductDownloadMetadata>>();
    qRegisterMetaType<SelfUpdateCheck::Status>();
    qRegisterMetaType<sdk::ArtifactType>();
    qRegisterMetaType<sdk::ProductDownloadMetadataRequest::Type>();
    qRegisterMetaType<std::vector<sdk::OwnedProduct>>();

    // Qt cannot see through an alias.
    qRegisterMetaType<HalvexApi::FeatureToggles>("qv::cloud::client::HalvexApi::FeatureToggles");
    qRegisterMetaType<sdk::ProductResources>("qv::cloud::sdk::ProductResources");
}

} // namespace qv::cloud::client
