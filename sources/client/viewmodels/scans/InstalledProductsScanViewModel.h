#pragma once

#include "client/viewmodels/scans/ScanViewModel.h"

namespace qv::cloud::client {

/// The search for the products that are installed on this machine.
class InstalledProductsScanViewModel final : public ScanViewModel
{
    Q_OBJECT
};

} // namespace qv::cloud::client
