#include "client/productstate/installed/InstalledProductsScanConnector.h"

#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/productstate/installed/InstalledProductsModel.h"

namespace qv::cloud::client {

InstalledProductsScanConnector::InstalledProductsScanConnector(InstalledProductsScan& scan,
                                                               SelfUpdateCheck& selfUpdateCheck,
                                                               InstalledProductsModel& model)
    : m_scan(scan)
    , m_model(model)
{
    connect(
        &selfUpdateCheck, &SelfUpdateCheck::upToDate, this, [this] { m_scan.refresh(); }, Qt::DirectConnection);
    connect(&scan, &InstalledProductsScan::finished, this, &InstalledProductsScanConnector::onProductScanFinished,
            Qt::DirectConnection);
}

void InstalledProductsScanConnector::onProductScanFinished(InstalledProductsScan::Status status)
{
    if (status == InstalledProductsScan::Status::Succeeded) {
        m_model.update(m_scan.products());
    }
}

} // namespace qv::cloud::client
