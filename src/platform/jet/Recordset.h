#pragma once

#include "platform/jet/JetValue.h"

#include <QList>
#include <QString>
#include <memory>

namespace jet {

class DatabaseState;

enum class RecordsetType {
    Dynaset,  // an ordered list of row ids over one table; updatable
    Snapshot, // a read-only copy of a SELECT's rows
};

enum class EditMode { None, Edit, AddNew };

using Bookmark = qint64;

// A cursor over rows. Every failure raises jet::Error with the engine's number.
// A dynaset keeps its rows in insertion order, or in the ORDER BY of its SELECT; rows added through it
// join its end; Requery reads the rows again.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsBOF() const;
    bool IsEOF() const;
    // Exact number of rows.
    int RecordCount() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Zero-based position of the current row; -1 when there is none.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark bookmark);
    // The row most recently added or changed through this record set.
    Bookmark LastModified() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    EditMode GetEditMode() const;
    void Requery();

    int FieldCount() const;
    QString FieldName(int ordinal) const;
    // Column names match without regard to case.
    Value Field(const QString& name) const;
    Value Field(int ordinal) const;
    void SetField(const QString& name, const Value& value);
    void SetField(int ordinal, const Value& value);

    // Searches for the first (next, from the current row on) row whose column equals value; text compares
    // without regard to case. On no match NoMatch() is true and the current row is unchanged.
    void FindFirst(const QString& column, const Value& value);
    void FindNext(const QString& column, const Value& value);
    bool NoMatch() const;

    void Close();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Recordset> open(std::shared_ptr<DatabaseState> state, const QString& source,
                                           RecordsetType type, const QList<Value>& params);
    void find(const QString& column, const Value& value, int start);
    std::unique_ptr<Impl> d;
};

} // namespace jet
