#pragma once

#include "client/productstate/productinfo/ProductInfoDownload.h"

#include <QObject>

namespace qv::cloud::client {

class InstalledProductsScan;
class SelfUpdateCheck;

/// Starts the product-information download once the application is known to be up to date, and rescans the installed
/// products whenever a new file has been installed. Lives on the worker thread.
class ProductInfoDownloadConnector final : public QObject
{
    Q_OBJECT

public:
    ProductInfoDownloadConnector(ProductInfoDownload& download, SelfUpdateCheck& selfUpdateCheck,
                                 InstalledProductsScan& scan);

private:
    void startInstalledProductsScan(ProductInfoDownload::DownloadStatus status);

    InstalledProductsScan& m_scan;
};

} // namespace qv::cloud::client
