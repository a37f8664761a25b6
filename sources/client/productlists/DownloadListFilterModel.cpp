#include "client/productlists/DownloadListFilterModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void DownloadListFilterModel::setFilterName(QString const& name)
{
    if (m_filterName == name) {
        return;
    }

    m_filterName = name;
    invalidateFilter();
}

void DownloadListFilterModel::setDeployableCount(uint deployableCount)
{
    setAndNotify(this, m_deployableCount, deployableCount, &DownloadListFilterModel::deployableCountChanged);
}

bool DownloadListFilterModel::filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const
{
    return m_filterName.isEmpty()
           || sourceModel()
                  ->index(sourceRow, 0, sourceParent)
                  .data()
                  .toString()
                  .contains(m_filterName, Qt::CaseInsensitive);
}

bool DownloadListFilterModel::lessThan(QModelIndex const& left, QModelIndex const& right) const
{
    return left.data().toString() < right.data().toString();
}

} // namespace qv::cloud::client

#include "moc_DownloadListFilterModel.cpp"
