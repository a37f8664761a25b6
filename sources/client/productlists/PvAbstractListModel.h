#pragma once

#include <QAbstractListModel>
#include <QVector>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qv::cloud::client {

/// A list of products that takes over a new set of records row by row. It is never reset for that, so a view keeps its
/// position and its delegates. Lives on the GUI thread.
class PvAbstractListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    /// Makes `rows` show `records`, matching the two by their field `upid`, and reports each removal, then each change,
    /// then each insertion. `change(record, row)` brings a kept row up to date and says whether it had to. New rows are
    /// placed by their field `name`; kept ones never move.
    template <typename Record, typename Change>
    void set(QVector<Record>& rows, QVector<Record> records, Change change)
    {
        RecordsByUpid<Record> wanted;
        for (auto const& record : std::as_const(records)) {
            wanted[record.upid] = &record;
        }

        removeUnwanted(rows, wanted);
        updateKept(rows, wanted, change);
        insertNew(rows, records);
    }

private:
    template <typename Record>
    using RecordsByUpid = std::map<decltype(Record::upid), Record const*>;

    template <typename Record>
    void removeUnwanted(QVector<Record>& rows, RecordsByUpid<Record> const& wanted)
    {
        for (int row = 0; row < rows.size();) {
            if (wanted.contains(rows.at(row).upid)) {
                ++row;
                continue;
            }
            beginRemoveRows({}, row, row);
            rows.remove(row);
            endRemoveRows();
        }
    }

    template <typename Record, typename Change>
    void updateKept(QVector<Record>& rows, RecordsByUpid<Record> const& wanted, Change change)
    {
        for (int row = 0; row < rows.size(); ++row) {
            if (change(*wanted.at(rows.at(row).upid), rows[row])) {
                Q_EMIT dataChanged(index(row), index(row));
            }
        }
    }

    template <typename Record>
    void insertNew(QVector<Record>& rows, QVector<Record> const& records)
    {
        std::set<decltype(Record::upid)> kept;
        for (auto const& row : std::as_const(rows)) {
            kept.insert(row.upid);
        }

        for (auto const& record : records) {
            if (kept.contains(record.upid)) {
                continue;
            }
            auto const row = positionByName(rows, record.name);
            beginInsertRows({}, row, row);
            rows.insert(row, record);
            endInsertRows();
        }
    }

    /// After the rows of the same name.
    template <typename Record>
    static int positionByName(QVector<Record> const& rows, QString const& name)
    {
        auto const sortsBefore = [](QString const& text, Record const& row) {
            return text.compare(row.name, Qt::CaseInsensitive) < 0;
        };
        return static_cast<int>(std::upper_bound(rows.begin(), rows.end(), name, sortsBefore) - rows.begin());
    }
};

} // namespace qv::cloud::client
