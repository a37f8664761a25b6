/*
 * Keeps a copy of one model row in `m_row`. A persistent index follows the row as others come and
 * go around it; once the row is removed the index turns invalid and the copy stays, until a row
 * with the same `upid` is inserted and takes its place.
 */
#include "client/shell/qml/support/ProductTracker.h"

namespace qv::cloud::client {

namespace {

constexpr auto keyRoleName = "upid";

} // namespace

void ProductTracker::follow(QAbstractItemModel* list, int position)
{
    if (m_list) {
        m_list->disconnect(this);
    }
    m_list = list;
    m_index = list->index(position, 0);
    connect(list, &QAbstractItemModel::dataChanged, this, &ProductTracker::onDataChanged);
    connect(list, &QAbstractItemModel::rowsInserted, this, &ProductTracker::onRowsInserted);
    read();
}

void ProductTracker::onDataChanged(QModelIndex const& first, QModelIndex const& last)
{
    // An invalid index has row -1, which no changed range holds, so a missing product's values are
    // not overwritten.
    if (first.row() <= m_index.row() && m_index.row() <= last.row()) {
        read();
    }
}

void ProductTracker::onRowsInserted(QModelIndex const& parent, int first, int last)
{
    if (m_index.isValid()) {
        return;
    }
    auto const keyRole = m_list->roleNames().key(keyRoleName);
    for (auto position = first; position <= last; ++position) {
        if (auto const index = m_list->index(position, 0, parent); index.data(keyRole) == m_row.value(keyRoleName)) {
            m_index = index;
            read();
            return;
        }
    }
}

void ProductTracker::read()
{
    QVariantMap row;
    auto const roles = m_list->roleNames();
    for (auto role = roles.begin(); role != roles.end(); ++role) {
        row.insert(QString::fromUtf8(role.value()), m_index.data(role.key()));
    }
    // Changes elsewhere in the range also lead here; without the comparison they would re-evaluate
    // the dialog's bindings for nothing.
    if (row != m_row) {
        m_row = row;
        Q_EMIT rowChanged();
    }
}

} // namespace qv::cloud::client

#include "moc_ProductTracker.cpp"
