#pragma once

#include <QSortFilterProxyModel>

#include <vector>

namespace qv::cloud::client {

/// A product list as the window sees it: the cards whose names contain what the user typed into the search field.
/// Lives on the GUI thread.
class DownloadListFilterModel final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(uint deployableCount READ deployableCount WRITE setDeployableCount NOTIFY deployableCountChanged)
    Q_PROPERTY(QString filterName READ filterName NOTIFY filterNameChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)

public:
    explicit DownloadListFilterModel(QObject* parent = nullptr);

    /// That of the whole list, whatever the filter hides.
    uint deployableCount() const { return m_deployableCount; }
    QString const& filterName() const { return m_filterName; }
    /// The cards that the filter lets through and that are still to be deployed: one whose installation has succeeded
    /// stays listed until the list is built anew, but is done. It counts what the deployable count counts, within the
    /// search.
    int pendingCount() const { return m_pendingCount; }

    /// For a list whose cards are all done already, such as that of the installed products: each card that the filter
    /// lets through counts.
    void setCountingEveryCard(bool countingEveryCard);

Q_SIGNALS:
    void deployableCountChanged(uint deployableCount);
    void filterNameChanged(QString const& name);
    void pendingCountChanged(int pendingCount);

public Q_SLOTS:
    void setFilterName(QString const& name);
    void setDeployableCount(uint deployableCount);

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const override;
    bool lessThan(QModelIndex const& left, QModelIndex const& right) const override;

private:
    void noteInserted(QModelIndex const& parent, int first, int last);
    void noteRemoved(QModelIndex const& parent, int first, int last);
    void noteChanged(QModelIndex const& topLeft, QModelIndex const& bottomRight);
    void noteAll();
    void countPending();

    QString m_filterName;
    uint m_deployableCount = 0;
    bool m_countingEveryCard = false;
    /// Whether each card that the filter lets through is done, in its order.
    std::vector<bool> m_done;
    int m_doneCount = 0;
    int m_pendingCount = 0;
};

} // namespace qv::cloud::client
