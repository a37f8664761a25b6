#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

Q_LOGGING_CATEGORY(lcAccountCreation, "AccountCreation")
Q_LOGGING_CATEGORY(lcChangelog, "Changelog")
Q_LOGGING_CATEGORY(lcDownloadCheck, "download.check")
Q_LOGGING_CATEGORY(lcDownloadMetadataRetrieval, "download.metadata_retrieval")
Q_LOGGING_CATEGORY(lcDravoLogIn, "DravoLogIn")
Q_LOGGING_CATEGORY(lcInstallation, "installation")
Q_LOGGING_CATEGORY(lcInstalledProducts, "InstalledProducts")
Q_LOGGING_CATEGORY(lcLogin, "Login")
Q_LOGGING_CATEGORY(lcOwnedProductsCheck, "OwnedProductsCheck")
Q_LOGGING_CATEGORY(lcOwnedProductsRetrieval, "OwnedProductsRetrieval")
Q_LOGGING_CATEGORY(lcProductDownload, "ProductDownload")
Q_LOGGING_CATEGORY(lcProductInfoDownload, "ProductInfoDownload")
Q_LOGGING_CATEGORY(lcProductResourcesProcessing, "ProductResourcesProcessing")
Q_LOGGING_CATEGORY(lcProductsModel, "ProductsModel")
Q_LOGGING_CATEGORY(lcRelocation, "Relocation")
Q_LOGGING_CATEGORY(lcSelfUpdate, "SelfUpdate")
Q_LOGGING_CATEGORY(lcVolumeMonitor, "VolumeMonitor")

} // namespace qv::cloud::client
