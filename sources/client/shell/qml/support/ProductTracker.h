#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QVariantMap>

namespace qv::cloud::client {

/// Follows one product of a product list for a dialog, which outlives the delegate that opened it. While the list
/// lacks the product, as it does during a refresh, the last values stay. GUI thread only.
class ProductTracker : public QObject
{
    Q_OBJECT
    /// The product's values by role name, as a delegate sees them in `model`.
    Q_PROPERTY(QVariantMap row READ row NOTIFY rowChanged)

public:
    using QObject::QObject;

    QVariantMap row() const { return m_row; }

    Q_INVOKABLE void follow(QAbstractItemModel* list, int position);

Q_SIGNALS:
    void rowChanged();

private:
    void onDataChanged(QModelIndex const& first, QModelIndex const& last);
    void onRowsInserted(QModelIndex const& parent, int first, int last);
    void read();

    QPointer<QAbstractItemModel> m_list;
    QPersistentModelIndex m_index;
    QVariantMap m_row;
};

} // namespace qv::cloud::client
