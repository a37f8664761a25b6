#include "client/viewmodels/scans/DownloadScanViewModelConnector.h"

#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/viewmodels/scans/DownloadScanViewModel.h"

#include <algorithm>

namespace qv::cloud::client {

DownloadScanViewModelConnector::DownloadScanViewModelConnector(DownloadScanViewModel& viewModel,
                                                               InstalledProductsScan const& scan,
                                                               PALDownloadCheck& check)
    : m_viewModel(viewModel)
{
    watch(scan);
    watch(check);
    syncRefreshing();
    connect(&viewModel, &DownloadScanViewModel::refreshRequested, &check, &PALDownloadCheck::refresh);
}

DownloadScanViewModelConnector::DownloadScanViewModelConnector(DownloadScanViewModel& viewModel,
                                                               InstalledProductsScan const& scan,
                                                               OwnedProductsCheck& ownedProducts,
                                                               PALDownloadCheck const& firstCheck,
                                                               PALDownloadCheck const& secondCheck)
    : m_viewModel(viewModel)
{
    watch(scan);
    watch(ownedProducts);
    watch(firstCheck);
    watch(secondCheck);
    syncRefreshing();
    connect(&viewModel, &DownloadScanViewModel::refreshRequested, &ownedProducts, &OwnedProductsCheck::refresh);
}

template <typename Source>
void DownloadScanViewModelConnector::watch(Source const& source)
{
    m_sources.emplace_back([&source] { return source.refreshing(); });
    connect(&source, &Source::refreshingChanged, this, &DownloadScanViewModelConnector::syncRefreshing);
}

void DownloadScanViewModelConnector::syncRefreshing()
{
    m_viewModel.setRefreshing(std::ranges::any_of(m_sources, [](auto const& isRefreshing) { return isRefreshing(); }));
}

} // namespace qv::cloud::client
