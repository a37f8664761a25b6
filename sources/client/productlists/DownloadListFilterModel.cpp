#include "client/productlists/DownloadListFilterModel.h"

#include "client/common/Notify.h"
#include "client/productlists/DownloadListModel.h"

#include <algorithm>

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
    // Its own signals, so that a change of the source and one of the filter are both counted. Each card's state is
    // kept, so that a progress report, or a list filled one card at a time, reads only the cards that it concerns.
    using Self = DownloadListFilterModel;
    connect(this, &Self::rowsInserted, this, &Self::noteInserted);
    connect(this, &Self::rowsRemoved, this, &Self::noteRemoved);
    connect(this, &Self::dataChanged, this, &Self::noteChanged);
    connect(this, &Self::modelReset, this, &Self::noteAll);
    connect(this, &Self::layoutChanged, this, &Self::noteAll);
    connect(this, &Self::rowsMoved, this, &Self::noteAll);
}

void DownloadListFilterModel::setCountingEveryCard(bool countingEveryCard)
{
    m_countingEveryCard = countingEveryCard;
    noteAll();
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

void DownloadListFilterModel::noteInserted(QModelIndex const& parent, int first, int last)
{
    if (parent.isValid()) {
        return;
    }
    std::vector<bool> added;
    added.reserve(static_cast<std::size_t>(last - first + 1));
    for (auto row = first; row <= last; ++row) {
        added.push_back(isDone(index(row, 0)));
    }
    m_doneCount += static_cast<int>(std::count(added.begin(), added.end(), true));
    m_done.insert(m_done.begin() + first, added.begin(), added.end());
    countPending();
}

void DownloadListFilterModel::noteRemoved(QModelIndex const& parent, int first, int last)
{
    if (parent.isValid()) {
        return;
    }
    auto const begin = m_done.begin() + first;
    auto const end = m_done.begin() + last + 1;
    m_doneCount -= static_cast<int>(std::count(begin, end, true));
    m_done.erase(begin, end);
    countPending();
}

void DownloadListFilterModel::noteChanged(QModelIndex const& topLeft, QModelIndex const& bottomRight)
{
    if (topLeft.parent().isValid()) {
        return;
    }
    for (auto row = topLeft.row(); row <= bottomRight.row(); ++row) {
        bool const done = isDone(index(row, 0));
        auto&& known = m_done[static_cast<std::size_t>(row)];
        m_doneCount += (done ? 1 : 0) - (known ? 1 : 0);
        known = done;
    }
    countPending();
}

void DownloadListFilterModel::noteAll()
{
    m_done.clear();
    m_doneCount = 0;
    auto const cards = rowCount();
    m_done.reserve(static_cast<std::size_t>(cards));
    for (auto row = 0; row < cards; ++row) {
        m_done.push_back(isDone(index(row, 0)));
        m_doneCount += m_done.back() ? 1 : 0;
    }
    countPending();
}

void DownloadListFilterModel::countPending()
{
    auto const pending = rowCount() - (m_countingEveryCard ? 0 : m_doneCount);
    setAndNotify(this, m_pendingCount, pending, &DownloadListFilterModel::pendingCountChanged);
}

} // namespace qv::cloud::client

#include "moc_DownloadListFilterModel.cpp"
