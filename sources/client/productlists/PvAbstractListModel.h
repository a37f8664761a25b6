#pragma once

#include <QAbstractListModel>
#include <QVector>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv::cloud::client {

/// A list of products that takes over a new set of records row by row. It is never reset for that, so a view keeps its
/// position and its delegates. Lives on the GUI thread.
class PvAbstractListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    template <typename Record>
    using KeyOf = decltype(Record::upid);

    /// What one `set` learnt of which record each row takes, for the next to use while the records come in the same
    /// order. A producer sends the whole list again for every change of a single row, and this spares the keyed
    /// matching of thousands of rows that have not moved.
    template <typename Key>
    struct Matching
    {
        /// Those of the records, in the order in which they came.
        std::vector<Key> keys;
        /// For each row, the position among the records of the last one with its key.
        std::vector<int> recordOfRow;
    };

    /// Makes `rows` show `records`, matching the two by their field `upid`, and reports each removal, then each change,
    /// then each insertion. `change(record, row)` brings a kept row up to date and says whether it had to, and
    /// `complete(record)` finishes a new row before it is shown. New rows are placed by their field `name`; kept ones
    /// never move. `matching` is that of the previous call on the same rows, which change only through this call or by
    /// being emptied.
    template <typename Record, typename Change, typename Complete>
    void set(QVector<Record>& rows, QVector<Record> records, Matching<KeyOf<Record>>& matching, Change change,
             Complete complete)
    {
        if (comeAsBefore(rows, records, matching)) {
            updateInPlace(rows, records, matching, change);
            return;
        }

        RecordsByUpid<Record> wanted;
        wanted.reserve(static_cast<std::size_t>(records.size()));
        for (auto const& record : std::as_const(records)) {
            wanted[record.upid].record = &record;
        }

        removeUnwanted(rows, wanted);
        updateKept(rows, wanted, change);
        insertNew(rows, records, wanted, complete);
        matching = matchingOf(rows, records, wanted);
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
    using RecordsByUpid = std::unordered_map<KeyOf<Record>, Wanted<Record>>;

    /// Then every row is kept, none is added, and each takes the record at the same position as before.
    template <typename Record>
    static bool comeAsBefore(QVector<Record> const& rows, QVector<Record> const& records,
                             Matching<KeyOf<Record>> const& matching)
    {
        return static_cast<std::size_t>(rows.size()) == matching.recordOfRow.size()
               && std::ranges::equal(records, matching.keys, {}, &Record::upid);
    }

    template <typename Record, typename Change>
    void updateInPlace(QVector<Record>& rows, QVector<Record> const& records, Matching<KeyOf<Record>> const& matching,
                       Change& change)
    {
        for (int row = 0; row < rows.size(); ++row) {
            if (change(records.at(matching.recordOfRow[static_cast<std::size_t>(row)]), rows[row])) {
                Q_EMIT dataChanged(index(row), index(row));
            }
        }
    }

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

    template <typename Record>
    static Matching<KeyOf<Record>> matchingOf(QVector<Record> const& rows, QVector<Record> const& records,
                                              RecordsByUpid<Record> const& wanted)
    {
        Matching<KeyOf<Record>> matching;
        matching.keys.reserve(static_cast<std::size_t>(records.size()));
        for (auto const& record : records) {
            matching.keys.push_back(record.upid);
        }
        matching.recordOfRow.reserve(static_cast<std::size_t>(rows.size()));
        for (auto const& row : rows) {
            matching.recordOfRow.push_back(static_cast<int>(wanted.at(row.upid).record - records.constData()));
        }
        return matching;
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
