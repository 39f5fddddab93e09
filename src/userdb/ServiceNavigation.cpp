/*
 * Steps through, searches and changes services whose columns are split over two record sets,
 * gRsISPDetails and gRsISPDetails2, which must stand on the same service. A move makes the same
 * step in both sets, then LoadCurrentServiceRecord refills the caller's record. Inserts and edits
 * share writeService, which writes both halves in one transaction and then finds the service again
 * by name; a delete has a transaction of its own. Moves and searches try MendDamagedServices when
 * an error is raised, while a write or delete that meets a damaged page reports it and gives up.
 */
#include "userdb/ServiceNavigation.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "storage/basErrorReporting.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ErrorDetailsBox.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserDbTransaction.h"

#include <functional>

namespace {

const QString NameColumn = QStringLiteral("isp_name");
constexpr int Details2TextColumns = 11; // isp_name and the ten encrypted fields
// Columns are numbered from 0, so the spare ones that clearSpareColumns empties are 14 to 17.
constexpr int Details2Columns = 18;
constexpr int FirstAutoLoginColumn = 11;
constexpr int LastAutoLoginColumn = 13;

enum class Step { Next, Previous, First, Last };

// Going past either end steps back onto the nearest row: Next on the last of 5 rows reaches the
// end, and MoveLast returns to row 5. The set must have rows, which stepServices checks for each
// set before calling.
void move(jet::Recordset& rs, Step step) {
    switch (step) {
    case Step::Next:
        rs.MoveNext();
        if (rs.IsEOF())
            rs.MoveLast();
        break;
    case Step::Previous:
        rs.MovePrevious();
        if (rs.IsBOF())
            rs.MoveFirst();
        break;
    case Step::First:
        rs.MoveFirst();
        break;
    case Step::Last:
        rs.MoveLast();
        break;
    }
}

// Told when the second set has too few rows to follow the first. The callers carry on after it,
// and LoadCurrentServiceRecord then checks whether the two halves belong together.
void warnOutOfStep() {
    ShowApplicationWarning(QStringLiteral("Database Synchronisation Error!"), 12353, mb::OKOnly);
}

// Damage a move met is left out and told once (MendDamagedServices); the first service is shown then.
bool reloadPastDamage(ServiceRecord& rec) {
    if (!MendDamagedServices())
        return false;
    LoadCurrentServiceRecord(rec);
    return true;
}

void stepServices(ServiceRecord& rec, Step step) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        if (details.RecordCount() == 0)
            return;
        // Equal steps keep the sets paired only while both hold the same services in the same
        // order; the load below compares the names.
        move(details, step);
        if (details2.RecordCount() > 0)
            move(details2, step);
        else
            warnOutOfStep();
        LoadCurrentServiceRecord(rec);
    } catch (const RuntimeError& e) {
        if (!reloadPastDamage(rec))
            ShowApplicationError(QStringLiteral("Error Moving record!"), 9999, e, mb::Critical);
    }
}

// Column n of the first table takes field n. The values are written as rec holds them, so whatever
// needs encrypting must have been encrypted before.
void writeFirstHalf(jet::Recordset& details, const ServiceRecord& rec) {
    for (int n = 0; n < ServiceRecord::FirstSecondTableField; ++n)
        details.SetField(n, GetServiceFieldRaw(rec, qint16(n)));
}

// Code 100 + n stands for column n of the second table: n = 0 writes the service name that ties
// the two rows together, n = 1 the first encrypted field and n = 10 the last.
void writeSecondHalfFields(jet::Recordset& details2, const ServiceRecord& rec) {
    for (int n = 0; n < Details2TextColumns; ++n)
        details2.SetField(n, GetServiceFieldRaw(rec, qint16(100 + n)));
}

// The rows of both tables stand on the service again and rec holds it as stored.
void showWrittenService(ServiceRecord& rec, jet::Recordset& details, jet::Recordset& details2) {
    details.Requery();
    details.MoveLast();
    details2.Requery();
    details2.MoveLast();
    // rec is both key and target here: the search takes the name from it before the load
    // overwrites it.
    GoToServiceRecordByName(rec, rec);
}

// A new service has recorded no auto-login steps yet.
void zeroAutoLoginColumns(jet::Recordset& details2) {
    for (int n = FirstAutoLoginColumn; n <= LastAutoLoginColumn; ++n)
        details2.SetField(n, 0);
}

// An edit keeps the service's auto-login settings and empties the spare columns.
void clearSpareColumns(jet::Recordset& details2) {
    for (int n = LastAutoLoginColumn + 1; n < Details2Columns; ++n)
        details2.SetField(n, QString());
}

// A change that met a damaged page is told as the damage it is, not as the engine's error; true when it was.
bool reportedAsDamage(const RuntimeError& e, const char* notDone) {
    // Any other error returns false with nothing shown, so each caller gives its own message.
    // notDone is the word that fills %1, such as "saved".
    if (e.number() != jet::err::CorruptDatabase)
        return false;
    ReportDamagedUserDatabase(QStringLiteral("The service could not be %1, because the User Database for this account "
                                             "is damaged.")
                                  .arg(QLatin1String(notDone)),
                              mb::Critical);
    return true;
}

void reportFailedWrite(const RuntimeError& e) {
    if (!reportedAsDamage(e, "saved"))
        ShowErrorDetailsBox(QStringLiteral("Error Updating Record!"), e);
}

// Both halves of the service are written in one transaction: startRow begins a new row or an edit of the
// current one in each table, finishSecondHalf sets the second table's columns beyond the fields, and
// alsoWrite, when given, makes its writes in the same transaction.
qint32 writeService(ServiceRecord& rec, void (jet::Recordset::*startRow)(), void (*finishSecondHalf)(jet::Recordset&),
                    const std::function<void()>& alsoWrite = {}) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        {
            // The inner scope ends the transaction before showWrittenService requeries the two
            // sets.
            UserDbTransaction transaction({&details, &details2});
            (details.*startRow)();
            writeFirstHalf(details, rec);
            details.Update();
            (details2.*startRow)();
            writeSecondHalfFields(details2, rec);
            finishSecondHalf(details2);
            details2.Update();
            // Runs before the commit, so an error raised in it also keeps the rows above from
            // being committed.
            if (alsoWrite)
                alsoWrite();
            transaction.commit();
        }
        showWrittenService(rec, details, details2);
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedWrite(e);
        return 1;
    }
}

} // namespace

void MoveNextServiceRecord(ServiceRecord& rec) {
    stepServices(rec, Step::Next);
}

void MovePreviousServiceRecord(ServiceRecord& rec) {
    stepServices(rec, Step::Previous);
}

void MoveFirstServiceRecord(ServiceRecord& rec) {
    stepServices(rec, Step::First);
}

void MoveLastServiceRecord(ServiceRecord& rec) {
    stepServices(rec, Step::Last);
}

qint32 MoveToServiceRecordPosition(ServiceRecord& rec, qint16 position) {
    // Positions count from 1 but SetAbsolutePosition from 0: position 1 becomes index 0, and
    // position 0 becomes -1, which is refused below.
    const int index = position - 1;
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        if (details.RecordCount() == 0)
            return 2;
        if (index < 0 || index >= details.RecordCount())
            return 1;
        details.SetAbsolutePosition(index);
        if (details2.RecordCount() == 0)
            warnOutOfStep();
        // A second set that is too short stays where it is, and the load below checks the names of
        // the two current rows.
        if (index < details2.RecordCount())
            details2.SetAbsolutePosition(index);
        else
            warnOutOfStep();
        LoadCurrentServiceRecord(rec);
        return 0;
    } catch (const RuntimeError& e) {
        // Here 0 means that a service was loaded again after mending, which need not be the one at
        // the position asked for.
        if (reloadPastDamage(rec))
            return 0;
        ShowApplicationError(QStringLiteral("Error Moving record!"), 9999, e, mb::Critical);
        return 6;
    }
}

qint32 GetServiceRecordCount() {
    return requireOpen(gRsISPDetails).RecordCount();
}

// AbsolutePosition counts from 0, so the first row gives 1. A failure is shown and returns 0, as
// an empty table does.
qint32 GetCurrentServiceRecordIndex() {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        if (details.RecordCount() == 0)
            return 0;
        return details.AbsolutePosition() + 1;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error retreiving current record Index!"), 9999, e, mb::Critical);
        return 0;
    }
}

// The new second-table row gets its name and fields in columns 0 to 10 and zeros in 11 to 13; the
// spare columns are not set.
qint32 InsertServiceRecord(ServiceRecord& rec) {
    return writeService(rec, &jet::Recordset::AddNew, zeroAutoLoginColumns);
}

// Passing the record's own name as the old one makes the two names equal, so no auto-login rows
// are renamed.
qint32 UpdateCurrentServiceRecord(ServiceRecord& rec) {
    return UpdateAndRenameCurrentServiceRecord(rec, rec.isp_name);
}

qint32 UpdateAndRenameCurrentServiceRecord(ServiceRecord& rec, const QString& oldName) {
    // Editing a second half that belongs to another service would overwrite that service.
    try {
        if (!SecondHalfMatches(requireOpen(gRsISPDetails), requireOpen(gRsISPDetails2))) {
            MsgBox(QStringLiteral("Database Syncronisation Error 297840!"), mb::Critical);
            return 1;
        }
    } catch (const RuntimeError& e) {
        reportFailedWrite(e);
        return 1;
    }
    // The comparison is exact, so a change of letter case alone counts as a rename and moves the
    // auto-login rows too.
    if (oldName == rec.isp_name)
        return writeService(rec, &jet::Recordset::Edit, clearSpareColumns);
    const QString newName = rec.isp_name;
    // The function holds both names by reference. That works because writeService calls it before
    // returning, while the two names still exist.
    return writeService(rec, &jet::Recordset::Edit, clearSpareColumns,
                        [&oldName, &newName] { renameAutoLoginRows(oldName, newName); });
}

bool DeleteCurrentServiceRecord(ServiceRecord& rec) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        // Both halves must be the service on screen, or another service would lose its rows.
        if (details.Field(NameColumn).toDisplayText() != rec.isp_name ||
            details2.Field(NameColumn).toDisplayText() != rec.isp_name) {
            MsgBox(QStringLiteral("Error - File on screen should be aligned with DB! Remove cancelled!"), mb::OKOnly);
            return false;
        }
        {
            UserDbTransaction transaction({&details, &details2});
            details.Delete();
            details2.Delete();
            // rec keeps the deleted service's name until the load after the commit, so it can
            // still pick out the auto-login rows here.
            removeAutoLoginRows(rec.isp_name);
            transaction.commit();
        }
        // Both sets step off the deleted row to the service before it. If the first service was
        // deleted there is none before it, so both go to the new first one: deleting 1 of 3 shows
        // what was service 2. With no service left, the load blanks rec.
        details.MovePrevious();
        details2.MovePrevious();
        if (!IsServiceTableEmpty() && details.IsBOF()) {
            details.MoveFirst();
            details2.MoveFirst();
        }
        LoadCurrentServiceRecord(rec);
        return true;
    } catch (const RuntimeError& e) {
        // The delete is not tried again after mending, because the sets would then stand on the
        // first service instead of the one to be removed.
        if (!reportedAsDamage(e, "removed"))
            ShowApplicationError(QStringLiteral("Error Deleting User Record!"), 2100, e, mb::Critical);
        return false;
    }
}

// Looks at the first table only. A failure is shown and counts as not empty.
bool IsServiceTableEmpty() {
    try {
        return requireOpen(gRsISPDetails).RecordCount() == 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Internal Error while checking record count!"), 2200, e, mb::Critical);
        return false;
    }
}

bool GoToServiceRecordByName(ServiceRecord& rec, const ServiceRecord& key) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        if (details.RecordCount() == 0)
            return false;
        const QString name = key.isp_name;
        details.FindFirst(NameColumn, name);
        details2.FindFirst(NameColumn, name);
        const bool found = !details2.NoMatch();
        // Loaded whether or not the name was found, so rec follows the rows the sets stand on
        // after the search.
        LoadCurrentServiceRecord(rec);
        return found;
    } catch (const RuntimeError& e) {
        // Searched again among the services that remain.
        if (MendDamagedServices())
            return GoToServiceRecordByName(rec, key);
        ShowApplicationError(QStringLiteral("Error:Could not move to record in ISP DB!"), 2015, e, mb::Critical);
        return false;
    }
}

bool ServiceNameExists(const QString& name) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        // Only the first set is searched, so the second needs no guard. The result below is worked
        // out before keep puts the cursor back, and after an error the cursor is put back before
        // the handler runs.
        RestorePositionOnExit keep(details);
        details.FindFirst(NameColumn, name);
        return !details.NoMatch();
    } catch (const RuntimeError& e) {
        if (MendDamagedServices())
            return ServiceNameExists(name);
        ShowApplicationError(QStringLiteral("Internal Error while accessing DB"), 2020, e, mb::Critical);
        return false;
    }
}
