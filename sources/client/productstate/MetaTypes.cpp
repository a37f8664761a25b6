#include "client/productstate/MetaTypes.h"

#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/installations/ProductInstallation.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/media/IVolumeMonitor.h"
#include "client/productstate/productinfo/ProductInfoDownload.h"
#include "client/productstate/products/Product.h"

#include <QSet>
#include <QVector>

namespace qv::cloud::client {

void registerProductStateMetaTypes()
{
    qRegisterMetaType<InstallableArtifact>();
    qRegisterMetaType<InstalledProductsList>("qv::cloud::client::InstalledProductsList");
    qRegisterMetaType<InstalledProductsScan::Status>();
    qRegisterMetaType<MediaDescriptorInfo>();
    qRegisterMetaType<PALDownloadCheck::Status>();
    qRegisterMetaType<ProductDownload>();
    qRegisterMetaType<ProductDownload::eState>();
    qRegisterMetaType<ProductDownload::eType>();
    qRegisterMetaType<ProductDownloadBatch>();
    qRegisterMetaType<ProductInfoDownload::DownloadStatus>();
    qRegisterMetaType<ProductInstallation>();
    qRegisterMetaType<ProductResource>();
    qRegisterMetaType<ProductsList>("qv::cloud::client::ProductsList");
    qRegisterMetaType<QSet<commons::UPID>>();
    qRegisterMetaType<QVector<commons::UPID>>();
    qRegisterMetaType<QVector<ProductDownload>>();
    qRegisterMetaType<QVector<ProductResource>>();
    qRegisterMetaType<std::int64_t>("int64_t");
    qRegisterMetaType<std::uint64_t>("uint64_t");
}

} // namespace qv::cloud::client
