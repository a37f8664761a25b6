#include "client/productstate/productinfo/ProductInfoDownloadConnector.h"

#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/productstate/installed/InstalledProductsScan.h"

namespace qv::cloud::client {

ProductInfoDownloadConnector::ProductInfoDownloadConnector(ProductInfoDownload& download,
                                                           SelfUpdateCheck& selfUpdateCheck,
                                                           InstalledProductsScan& scan)
    : m_scan(scan)
{
    connect(&selfUpdateCheck, &SelfUpdateCheck::upToDate, &download, &ProductInfoDownload::startTimer);
    connect(&download, &ProductInfoDownload::statusChanged, this,
            &ProductInfoDownloadConnector::startInstalledProductsScan);
}

void ProductInfoDownloadConnector::startInstalledProductsScan(ProductInfoDownload::DownloadStatus status)
{
    if (status == ProductInfoDownload::DownloadStatus::Updated) {
        m_scan.refresh();
    }
}

} // namespace qv::cloud::client

#include "moc_ProductInfoDownloadConnector.cpp"
