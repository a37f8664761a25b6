#include "client/productlists/DownloadListFilterModel.h"

#include "client/common/Notify.h"
#include "client/productlists/DownloadListModel.h"

namespace qv::cloud::client {

namespace {

bool isDone(QModelIndex const& card)
{
    auto const status = card.data(DownloadListModel::StatusRole).toInt();
    return status == DownloadListModel::FullProductInstallSuccessStatus
           || status == DownloadListModel::UpdateInstallSuccessStatus;
}

} // namespace

DownloadListFilterModel::DownloadListFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Its own signals, so that a change of the source and one of the filter are both counted, once they are shown.
    using Self = DownloadListFilterModel;
    connect(this, &Self::rowsInserted, this, &Self::countPending);
    connect(this, &Self::rowsRemoved, this, &Self::countPending);
    connect(this, &Self::modelReset, this, &Self::countPending);
    connect(this, &Self::layoutChanged, this, &Self::countPending);
    connect(this, &Self::dataChanged, this, &Self::countPending);
}

void DownloadListFilterModel::setCountingEveryCard(bool countingEveryCard)
{
    m_countingEveryCard = countingEveryCard;
    countPending();
}

void DownloadListFilterModel::setFilterName(QString const& name)
{
    if (m_filterName == name) {
        return;
    }

    m_filterName = name;
    invalidateFilter();
    Q_EMIT filterNameChanged(m_filterName);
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

void DownloadListFilterModel::countPending()
{
    auto const cards = rowCount();
    auto pending = cards;
    if (!m_countingEveryCard) {
        for (auto row = 0; row < cards; ++row) {
            pending -= isDone(index(row, 0)) ? 1 : 0;
        }
    }
    setAndNotify(this, m_pendingCount, pending, &DownloadListFilterModel::pendingCountChanged);
}

} // namespace qv::cloud::client

#include "moc_DownloadListFilterModel.cpp"
