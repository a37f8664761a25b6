/*
 * Wires the signals to the model's slots at construction and keeps no state; `connect` takes
 * pointers to const objects, hence the const parameters.
 */
#include "client/viewmodels/usage/UsageLogModelConnector.h"

#include "client/productlists/DownloadListModel.h"
#include "client/viewmodels/usage/UsageLogModel.h"
#include "client/viewmodels/usage/UsageLogViewModel.h"

namespace qv::cloud::client {

UsageLogModelConnector::UsageLogModelConnector(UsageLogModel const& model, UsageLogViewModel const& viewModel,
                                               DownloadListModel const& updates)
{
    connect(&viewModel, &UsageLogViewModel::installAllFullProductsRequested, &model, &UsageLogModel::installAllClicked);
    connect(&viewModel, &UsageLogViewModel::productDetailViewOpened, &model, &UsageLogModel::productDetailViewOpened);
    // Replaces the number instead of adding to it: after 3 and then 2, the model holds 2.
    connect(&updates, &DownloadListModel::deployableCountChanged, &model, &UsageLogModel::setUpdatesNotInstalled);
}

} // namespace qv::cloud::client
