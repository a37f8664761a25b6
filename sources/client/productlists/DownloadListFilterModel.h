#pragma once

#include <QSortFilterProxyModel>

namespace qv::cloud::client {

/// A product list as the window sees it: the cards whose names contain what the user typed into the search field.
/// Lives on the GUI thread.
class DownloadListFilterModel final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(uint deployableCount READ deployableCount WRITE setDeployableCount NOTIFY deployableCountChanged)

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    /// That of the whole list, whatever the filter hides.
    uint deployableCount() const { return m_deployableCount; }

Q_SIGNALS:
    void deployableCountChanged(uint deployableCount);

public Q_SLOTS:
    void setFilterName(QString const& name);
    void setDeployableCount(uint deployableCount);

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const override;
    bool lessThan(QModelIndex const& left, QModelIndex const& right) const override;

private:
    QString m_filterName;
    uint m_deployableCount = 0;
};

} // namespace qv::cloud::client
