/*
 * Registers at run time the row type, its status enum and the vector of rows, which
 * DownloadListModel.h makes known to Qt.
 */
#include "client/productlists/MetaTypes.h"

#include "client/productlists/DownloadListModel.h"

namespace qv::cloud::client {

void registerProductListsMetaTypes()
{
    qRegisterMetaType<DownloadListModel::Download>();
    qRegisterMetaType<DownloadListModel::eStatus>();
    qRegisterMetaType<QVector<DownloadListModel::Download>>();
}

} // namespace qv::cloud::client
