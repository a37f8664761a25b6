#include "client/viewmodels/scans/InstalledProductsScanViewModelConnector.h"

#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/viewmodels/scans/InstalledProductsScanViewModel.h"

namespace qv::cloud::client {

InstalledProductsScanViewModelConnector::InstalledProductsScanViewModelConnector(
    InstalledProductsScanViewModel& viewModel, InstalledProductsScan& scan)
{
    connect(&scan, &InstalledProductsScan::refreshingChanged, &viewModel,
            &InstalledProductsScanViewModel::setRefreshing);
    // A refresh blocks its caller until the scan has ended, which must not be the window.
    connect(&viewModel, &InstalledProductsScanViewModel::refreshRequested, &scan,
            qOverload<>(&InstalledProductsScan::refresh), Qt::QueuedConnection);
    viewModel.setRefreshing(scan.refreshing());
}

} // namespace qv::cloud::client
