#pragma once

#include <QAbstractListModel>
#include <QVector>

#include <algorithm>
#include <unordered_map>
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
    /// then each insertion. `change(record, row)` brings a kept row up to date and says whether it had to, and
    /// `complete(record)` finishes a new row before it is shown. New rows are placed by their field `name`; kept ones
    /// never move.
    ///
    /// A producer sends the whole list again for every change of a single row, so its cost lies in what stays: each
    /// kept row is looked up once by hash, and only what differs is reported.
    template <typename Record, typename Change, typename Complete>
    void set(QVector<Record>& rows, QVector<Record> records, Change change, Complete complete)
    {
        RecordsByUpid<Record> wanted;
        wanted.reserve(static_cast<std::size_t>(records.size()));
        for (auto const& record : std::as_const(records)) {
            wanted[record.upid].record = &record;
        }

        removeUnwanted(rows, wanted);
        updateKept(rows, wanted, change);
        insertNew(rows, records, wanted, complete);
    }

private:
    template <typename Record>
    struct Wanted
    {
        /// The last of the records with this UPID.
        Record const* record = nullptr;
        /// A row has it already, so no record with this UPID is inserted.
        bool kept = false;
    };

    template <typename Record>
    using RecordsByUpid = std::unordered_map<decltype(Record::upid), Wanted<Record>>;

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
    void updateKept(QVector<Record>& rows, RecordsByUpid<Record>& wanted, Change& change)
    {
        for (int row = 0; row < rows.size(); ++row) {
            auto& match = wanted.at(rows.at(row).upid);
            match.kept = true;
            if (change(*match.record, rows[row])) {
                Q_EMIT dataChanged(index(row), index(row));
            }
        }
    }

    template <typename Record, typename Complete>
    void insertNew(QVector<Record>& rows, QVector<Record> const& records, RecordsByUpid<Record> const& wanted,
                   Complete& complete)
    {
        // Read only: the records may share their storage with the sender's copy, and a write would copy them all.
        for (auto const& record : records) {
            if (wanted.at(record.upid).kept) {
                continue;
            }
            auto added = record;
            complete(added);
            auto const row = positionByName(rows, added.name);
            beginInsertRows({}, row, row);
            rows.insert(row, std::move(added));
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
