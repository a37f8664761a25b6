#include "client/viewmodels/ViewModels.h"

namespace qv::cloud::client {

namespace {

void showThrough(DownloadListFilterModel& proxy, DownloadListModel& list)
{
    proxy.setSourceModel(&list);
    QObject::connect(&list, &DownloadListModel::deployableCountChanged, &proxy,
                     &DownloadListFilterModel::setDeployableCount);
}

} // namespace

ViewModels::ViewModels(DownloadListModel& updates, DownloadListModel& fullProducts,
                       DownloadListModel& installedProducts)
    : updatesList(updates)
    , fullProductsList(fullProducts)
    , installedProductsList(installedProducts)
{
    showThrough(updatesModel, updatesList);
    showThrough(fullProductsModel, fullProductsList);
    showThrough(installedProductsModel, installedProductsList);
    // Its cards stand for what is installed, so none of them lingers once done.
    installedProductsModel.setCountingEveryCard(true);
}

} // namespace qv::cloud::client
