#pragma once

#include "platform/jet/JetValue.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace jet {

class DatabaseState;

enum class RecordsetType {
    Dynaset,  // an ordered list of row ids over one table; updatable
    Snapshot, // a read-only copy of a SELECT's rows
};

enum class EditMode { None, Edit, AddNew };

// When a dynaset over a whole table finds the rows a damaged file no longer gives: at once, by reading every
// row as it opens; or when its unreadable rows are first asked for or a read meets the damage, so that a large
// table opens by reading its row ids alone.
enum class RowCheck { AtOpen, WhenNeeded };

using Bookmark = qint64;

// A cursor over rows. Every failure raises jet::Error with the engine's number; once the record set or
// its database is closed every call raises 3420.
// A dynaset keeps its rows in insertion order, or in the ORDER BY of its SELECT (ties in insertion
// order); rows added through it join its end; rows edited so that they no longer meet its WHERE stay
// members; rows added elsewhere appear after Requery, which reads the rows again and moves to the first.
// A new record set stands on its first row (BOF and EOF both true when it is empty).
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsBOF() const;
    bool IsEOF() const;
    // Exact number of rows.
    int RecordCount() const;
    // A dynaset over a whole table whose file is damaged leaves out the rows it cannot read: how many (a
    // damaged end of the table counts as one). Read again by Requery. A set opened with RowCheck::WhenNeeded
    // reads its rows here the first time; one that meets the damage before reads them then, and a row it
    // could not read then raises 3167.
    int UnreadableRecordCount() const;
    // Whether the damage reaches the table's end, so that UnreadableRecordCount counts as one an unknown
    // number of rows there (none, one or many). Reads the rows as UnreadableRecordCount does.
    bool UnreadableRecordsUncounted() const;
    // Reads up to rows more rows of the table, in the order of their ids, so that a set opened with
    // RowCheck::WhenNeeded can be checked a little at a time; true once every row has been read (a damaged
    // page met on the way reads the rest at once, as UnreadableRecordCount would).
    bool ReadRowsAhead(int rows);
    // Whether the set has met a damaged page of its table so far: rows it left out, or a read of many rows
    // (through a damaged index, say) that it then made row by row. Reads nothing to find out.
    bool MetDamage() const;
    // Leaves out of the set the rows for which keep, called with each row current in turn, is false; then
    // stands on the first row. The rows stay in the table.
    void KeepOnly(const std::function<bool(const Recordset&)>& keep);

    // Moving past the last row sets EOF, before the first BOF; MoveNext at EOF, MovePrevious at BOF
    // and MoveFirst/MoveLast on an empty set raise 3021. Every move drops a pending AddNew/Edit.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Zero-based position of the current row; -1 when there is none. Setting it out of range raises 3001.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    // A bookmark is the row's id: 3021 without a current row; setting one that is not a live row of
    // this set raises 3159.
    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark bookmark);
    // The row most recently added or changed through this record set (3021 when none; 3251 on a snapshot).
    Bookmark LastModified() const;

    // Snapshots are read-only: AddNew, Edit and Delete raise 3027. Update and CancelUpdate without
    // AddNew or Edit raise 3020. After AddNew + Update the current row is the one current before AddNew
    // (go to the new row with SetBookmark(LastModified())). After Delete there is no current row (3021)
    // until a move: MoveNext goes to the row that followed the deleted one, MovePrevious to the one before.
    // A row deleted by another record set or statement raises 3167 when read or edited.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    EditMode GetEditMode() const;
    void Requery();

    int FieldCount() const;
    QString FieldName(int ordinal) const;
    // Column names match without regard to case; an unknown name or ordinal raises 3265, no current row
    // 3021. During AddNew/Edit a field reads the value set so far (Null for unset columns of a new row).
    Value Field(const QString& name) const;
    Value Field(int ordinal) const;
    // One column of every row, in the set's order, read in one statement without moving the current row:
    // what a list of every row needs, at a fraction of a walk's cost. 3167 when a row is gone.
    QList<Value> ColumnValues(const QString& name) const;
    // Only during AddNew/Edit (3020 otherwise); the column's checks apply at once: 3163, 3315, 3349, 3421.
    void SetField(const QString& name, const Value& value);
    void SetField(int ordinal, const Value& value);

    // Searches for the first (next, after the current row) row whose column equals value; text compares
    // without regard to case, the value is bound, never pasted into SQL, and Null matches nothing.
    // On no match NoMatch() is true and the current row is unchanged. 3464 when value does not convert
    // to the column's type.
    void FindFirst(const QString& column, const Value& value);
    void FindNext(const QString& column, const Value& value);
    bool NoMatch() const;

    // Safe to call twice.
    void Close();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Recordset> open(std::shared_ptr<DatabaseState> state, const QString& source,
                                           RecordsetType type, const QList<Value>& params, RowCheck check);
    void find(const QString& column, const Value& value, int start);
    std::unique_ptr<Impl> d;
};

} // namespace jet
