#pragma once

#include "client/productlists/DownloadListModel.h"

namespace qv::cloud::client {

class IEasyPAL;
class ProductDownload;
class ProductInstallationsModel;
struct InstalledProduct;
struct ProductInstallation;
struct RelevantFullProductDownloads;

using ProductsByUpid = QHash<commons::UPID, Product>;

/// The row of one download. Once that is complete, the row follows the installation of its product.
[[nodiscard]] DownloadListModel::Download toDownloadListModelDownload(ProductDownload const& download,
                                                                      ProductInstallationsModel const& installations);

/// One row for a full product and, if it comes from an install medium, the update that goes on top.
[[nodiscard]] DownloadListModel::Download toDownloadListModelDownload(RelevantFullProductDownloads const& downloads,
                                                                      ProductInstallationsModel const& installations);

/// The row of one download, named as the product library names its product, if it does.
[[nodiscard]] DownloadListModel::Download
toDownloadListModelDownloadWithDisplayName(ProductDownload const& download,
                                           ProductInstallationsModel const& installations, IEasyPAL const& pal);

/// The row of a content library that the user adds from a folder; an empty one if the product library does not know it.
[[nodiscard]] DownloadListModel::Download
contentInstallationDownload(commons::UPID const& upid, ProductInstallation const& installation, bool isOemProduct,
                            bool artifactAvailable, IEasyPAL const& pal, ProductsByUpid const& products);

/// Fills in who makes and sells the product. A text that the product library does not have stays as it is.
void assignVendorData(DownloadListModel::Download& row, commons::UPID const& upid, IEasyPAL const& pal);

/// Fills in the installed version and folders. A missing folder becomes the status only while nothing else is going on.
void assignInstalledProduct(DownloadListModel::Download& row, InstalledProduct const& product);

/// A version as the cards show it; empty for one that could not be read.
[[nodiscard]] QString toCardVersion(commons::VersionNumber const& version);

} // namespace qv::cloud::client
