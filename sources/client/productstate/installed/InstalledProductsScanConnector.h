#pragma once

#include "client/productstate/installed/InstalledProductsScan.h"

#include <QObject>

namespace qv::cloud::client {

class InstalledProductsModel;
class SelfUpdateCheck;

/// Scans once the application is known to be up to date, and copies every successful scan into the model.
///
/// Both connections are direct. So whoever connects to `upToDate` later hears of it after the scan has ended, and the
/// model is current before any queued receiver of the scan's `finished` runs.
class InstalledProductsScanConnector final : public QObject
{
public:
    InstalledProductsScanConnector(InstalledProductsScan& scan, SelfUpdateCheck& selfUpdateCheck,
                                   InstalledProductsModel& model);

private:
    void onProductScanFinished(InstalledProductsScan::Status status);

    InstalledProductsScan& m_scan;
    InstalledProductsModel& m_model;
};

} // namespace qv::cloud::client
