#pragma once

#include <QObject>

namespace qv::cloud::client {

class InstalledProductsScan;
class InstalledProductsScanViewModel;

/// Ties the list of installed products to the scan that fills it. Lives on the GUI thread.
class InstalledProductsScanViewModelConnector final : public QObject
{
public:
    InstalledProductsScanViewModelConnector(InstalledProductsScanViewModel& viewModel, InstalledProductsScan& scan);
};

} // namespace qv::cloud::client
