#pragma once

#include "client/common/MetaTypes.h"
#include "sdk/OwnedProduct.h"
#include "sdk/ProductDownloadMetadata.h"
#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/ProductResource.h"

#include <QMetaType>

Q_DECLARE_METATYPE(qv::cloud::sdk::ArtifactType)
Q_DECLARE_METATYPE(qv::cloud::sdk::OwnedProduct)
Q_DECLARE_METATYPE(qv::cloud::sdk::ProductDownloadMetadata)
Q_DECLARE_METATYPE(qv::cloud::sdk::ProductDownloadMetadataRequest::Type)
Q_DECLARE_METATYPE(qv::cloud::sdk::ProductResource)

namespace qv::cloud::client {

/// Lets the arguments of this folder's signals, the common types among them, travel between threads.
void registerCloudMetaTypes();

} // namespace qv::cloud::client
