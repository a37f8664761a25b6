#pragma once

#include "client/viewmodels/scans/ScanViewModel.h"

namespace qv::cloud::client {

/// The search for what the list of updates, or that of products to install, has to offer.
class DownloadScanViewModel final : public ScanViewModel
{
    Q_OBJECT
};

} // namespace qv::cloud::client
