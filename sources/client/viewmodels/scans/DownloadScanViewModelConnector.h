#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace qv::cloud::client {

class DownloadScanViewModel;
class InstalledProductsScan;
class OwnedProductsCheck;
class PALDownloadCheck;

/// Shows a list as refreshing while any of the services that fill it is. Lives on the GUI thread.
class DownloadScanViewModelConnector final : public QObject
{
public:
    /// For the updates. A request refreshes the download check.
    DownloadScanViewModelConnector(DownloadScanViewModel& viewModel, InstalledProductsScan const& scan,
                                   PALDownloadCheck& check);

    /// For the products to install. A request refreshes the owned products, from which the two checks follow.
    DownloadScanViewModelConnector(DownloadScanViewModel& viewModel, InstalledProductsScan const& scan,
                                   OwnedProductsCheck& ownedProducts, PALDownloadCheck const& firstCheck,
                                   PALDownloadCheck const& secondCheck);

private:
    template <typename Source>
    void watch(Source const& source);

    void syncRefreshing();

    DownloadScanViewModel& m_viewModel;
    /// Each says whether one of the services is refreshing.
    std::vector<std::function<bool()>> m_sources;
};

} // namespace qv::cloud::client
