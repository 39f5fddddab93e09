/*
 * Keeps the steps of recorded logins as rows of AutoFillFields, keyed by service name and ordered
 * by position, and their status in three columns of the open details record set. Changes to the
 * step rows as a whole run inside a UserDbTransaction, and one that throws before commit leaves
 * the old recording in place. Reads go through a query first and, when the engine reports a
 * damaged file, through a scan of the whole table. The qint32 results share one code: 0 done, 1
 * failed, 4 no matching rows.
 */
#include "userdb/AutoLoginStepStore.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "storage/MappedColumns.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserDbTransaction.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace {

using Column = MappedColumn<clsAutoFillTableType>;

// Every stored member, in the table's column order.
const Column Columns[] = {
    MAPPED_COLUMN(clsAutoFillTableType, Service_Name),         MAPPED_COLUMN(clsAutoFillTableType, Associated_Field),
    MAPPED_COLUMN(clsAutoFillTableType, Event_Order_Position), MAPPED_COLUMN(clsAutoFillTableType, Field_ID),
    MAPPED_COLUMN(clsAutoFillTableType, Field_Name),           MAPPED_COLUMN(clsAutoFillTableType, Field_Type),
    MAPPED_COLUMN(clsAutoFillTableType, Field_Element),        MAPPED_COLUMN(clsAutoFillTableType, Value_To_Set),
    MAPPED_COLUMN(clsAutoFillTableType, CheckBox_Value),       MAPPED_COLUMN(clsAutoFillTableType, Dropdown_Index),
    MAPPED_COLUMN(clsAutoFillTableType, Parent_Frame_Number),  MAPPED_COLUMN(clsAutoFillTableType, Image_Source),
    MAPPED_COLUMN(clsAutoFillTableType, Image_Alternative),    MAPPED_COLUMN(clsAutoFillTableType, Page_Number),
    MAPPED_COLUMN(clsAutoFillTableType, Window_Frame_Number),  MAPPED_COLUMN(clsAutoFillTableType, Parent_Form_Name),
    MAPPED_COLUMN(clsAutoFillTableType, Parent_Form_ID),       MAPPED_COLUMN(clsAutoFillTableType, Parent_Form_Action),
};
// Loading and saving both go through this one span, so a member added to the array is read and
// written alike, and one left out is lost when a recording is saved again.
const std::span<const Column> StepColumns(Columns);

// The service name is bound to the question mark rather than pasted in, so a quote inside a name
// cannot break the statement.
const QString StepsOfService = QStringLiteral("SELECT * FROM AutoFillFields WHERE Service_Name = ?");
// The %1 takes the column list each caller needs. The step at position 0 is the start step, and
// its Field_ID holds the login address.
const QString StartStepOfService =
    QStringLiteral("SELECT %1 FROM AutoFillFields WHERE Service_Name = ? AND Event_Order_Position = 0");

// Empty until SetShownFieldTextSource is called; while it is empty, shownFieldText takes the text
// from the current service record.
ShownFieldText gShownFieldText;

QString shownFieldText(int fieldIndex) {
    if (gShownFieldText)
        return gShownFieldText(fieldIndex);
    // The index is narrowed to 16 bits without a check here, so callers test its range first, as
    // typesBoundField does.
    return GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(fieldIndex), ENC_BLOWFISH);
}

// A text or password box of the page types the value of the password-screen field it is bound to. A step
// bound to no field of the screen keeps its stored value.
bool typesBoundField(const clsAutoFillTableType& step) {
    // Type and element are compared in upper case, so "text" and "Text" both count. The range test
    // on Associated_Field also guards the later field lookup: a step with -1 fails it and keeps
    // its stored value.
    const QString type = step.Field_Type.toUpper();
    return step.Field_Element.toUpper() == QLatin1String("INPUT") &&
           (type == QLatin1String("PASSWORD") || type == QLatin1String("TEXT")) && step.Associated_Field >= 0 &&
           step.Associated_Field < ServiceRecord::FieldCount;
}

void reportFailure(const char* message, const RuntimeError& e) {
    ShowApplicationError(QString::fromLatin1(message), 9997, e, mb::Critical);
}

const QString StepsPart = QStringLiteral("recorded login");

// A change of the recorded logins that met a damaged page is refused with the damage report rather than the
// engine's error; the transaction it ran in leaves nothing of it.
void reportFailedChange(const char* message, const RuntimeError& e) {
    if (e.number() != jet::err::CorruptDatabase) {
        reportFailure(message, e);
        return;
    }
    ReportDamagedUserDatabase(QStringLiteral("The recorded login could not be changed, because the User Database for "
                                             "this account is damaged."),
                              mb::Critical);
}

// The rows of rs that belong to the service, in the set's order.
QList<clsAutoFillTableType> stepsIn(jet::Recordset& rs, const QString& serviceName) {
    QList<clsAutoFillTableType> steps;
    // An empty set is answered before MoveFirst, so the walk starts only where there is a row to
    // stand on.
    if (rs.RecordCount() == 0)
        return steps;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        // A new step for each row keeps values of the previous row from showing through.
        clsAutoFillTableType step;
        readColumns(rs, StepColumns, step);
        // The name is tested again although the query has already filtered by it, because
        // readableStepsOf passes the whole table through here.
        if (step.Service_Name.compare(serviceName, Qt::CaseInsensitive) == 0)
            steps.append(step);
    }
    return steps;
}

// The service's steps among the rows a damaged file still gives, read from the whole table rather than through
// its index, by ascending position; the damage is told once a session. None when the steps cannot be used: the
// table cannot be read, or rows of it were lost and none of them is known to be the service's.
std::optional<QList<clsAutoFillTableType>> readableStepsOf(const QString& serviceName) {
    try {
        auto rs = requireUserDB().OpenRecordset(QStringLiteral("AutoFillFields"));
        QList<clsAutoFillTableType> steps = stepsIn(*rs, serviceName);
        const bool rowsLost = rs->UnreadableRecordCount() > 0;
        if (rowsLost)
            ReportDamagedPartOnce(StepsPart, QStringLiteral("Some recorded logins of this account could not be read "
                                                            "because its User Database is damaged; the other recorded "
                                                            "logins can still be used."));
        else
            ReportDamagedPartOnce(StepsPart, QStringLiteral("The User Database for this account is damaged; its "
                                                            "recorded logins could all be read, but changing them may "
                                                            "fail."));
        // With rows lost, an empty result does not prove that the service has no recording, so it
        // becomes a failure (1 from the callers). With no rows lost, the empty list goes back as
        // it is and the callers answer 4.
        if (steps.isEmpty() && rowsLost)
            return std::nullopt;
        // The plain table scan promises no order, so the query's ORDER BY is made up for here:
        // positions 2, 0, 1 come out as 0, 1, 2. The stable sort leaves steps with equal positions
        // in table order.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto& a, const auto& b) { return a.Event_Order_Position < b.Event_Order_Position; });
        return steps;
    } catch (const RuntimeError&) {
        ReportDamagedPartOnce(StepsPart, QStringLiteral("The recorded logins of this account could not be read "
                                                        "because its User Database is damaged."));
        // Errors end here instead of passing on, and the user has been told by the line above, so
        // callers return 1 without a report of their own.
        return std::nullopt;
    }
}

} // namespace

// Passing an empty function goes back to reading from the current service record.
void SetShownFieldTextSource(ShownFieldText source) {
    gShownFieldText = std::move(source);
}

// Works in place: bound text and password boxes get the value shown now, not the one stored when
// recording, and the other steps are left alone.
void TakeShownFieldValues(QList<clsAutoFillTableType>& steps) {
    for (clsAutoFillTableType& step : steps) {
        if (typesBoundField(step))
            step.Value_To_Set = shownFieldText(step.Associated_Field);
    }
}

// Opens no transaction and catches nothing, so that it can form part of a larger change: the
// caller supplies the transaction and handles the error. Returns how many rows were removed.
int removeAutoLoginRows(const QString& serviceName) {
    auto rs = requireUserDB().OpenRecordset(StepsOfService, jet::RecordsetType::Dynaset, {serviceName});
    // Counted before the loop, since the rows are gone by the time the number is returned.
    const int count = rs->RecordCount();
    if (count == 0)
        return 0;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        rs->Delete();
    return count;
}

namespace {

// Replaces the recordings of the services named in steps, and must run inside the caller's
// transaction because old rows go before new ones arrive. An empty list names no service and so
// removes nothing.
void writeSteps(const QList<clsAutoFillTableType>& steps) {
    QSet<QString> services;
    for (const auto& step : steps) {
        // Each service is cleared once, and all clearing ends before the first row is added. For
        // steps of A, A and B, the rows of A and B are removed, then three are added; clearing
        // between the adds could delete a step just written.
        if (!services.contains(step.Service_Name)) {
            services.insert(step.Service_Name);
            removeAutoLoginRows(step.Service_Name);
        }
    }
    auto rs = requireUserDB().OpenRecordset(QStringLiteral("AutoFillFields"));
    for (const auto& step : steps) {
        rs->AddNew();
        writeColumns(*rs, StepColumns, step);
        rs->Update();
    }
}

// Writes to the row on which gRsISPDetails2 currently stands. It does not look up rec's service,
// so the caller must have the set positioned there already.
void writeStatus(const ServiceRecord& rec) {
    jet::Recordset& details2 = requireOpen(gRsISPDetails2);
    try {
        details2.Edit();
        details2.SetField(QStringLiteral("AutoFillStatus"), rec.AutoFillStatus);
        details2.SetField(QStringLiteral("AutoFillBrowserOption"), rec.AutoFillBrowserOption);
        details2.SetField(QStringLiteral("AutoFillFillLevel"), rec.AutoFillFillLevel);
        details2.Update();
    } catch (const RuntimeError&) {
        // The pending edit is dropped so that the shared record set is not left in the middle of
        // one. The error is then thrown on, which keeps a surrounding transaction from reaching
        // its commit.
        abandonEdit(details2);
        throw;
    }
}

} // namespace

qint32 SaveAutoLoginFields(const QList<clsAutoFillTableType>& steps) {
    try {
        // Declared inside the try block, so on an error it is destroyed during unwinding, before
        // the handler shows its message.
        UserDbTransaction transaction;
        writeSteps(steps);
        transaction.commit();
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error writing Autofill data!", e);
        return 1;
    }
}

qint32 ReplaceAutoLoginRecording(const ServiceRecord& rec, const QList<clsAutoFillTableType>& steps) {
    try {
        // The details record set is handed over because writeStatus edits through it within this
        // transaction.
        UserDbTransaction transaction({&requireOpen(gRsISPDetails2)});
        // Needed although writeSteps clears rows too: that covers only services named in steps, so
        // with an empty list the old recording would otherwise survive.
        removeAutoLoginRows(rec.isp_name);
        writeSteps(steps);
        writeStatus(rec);
        transaction.commit();
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error writing Autofill data!", e);
        return 1;
    }
}

// Removes the steps and writes the status in one transaction, so neither changes without the
// other. The status comes from rec as given, so the caller sets its cleared values beforehand.
// Having no rows to remove still counts as done.
qint32 EraseAutoLoginRecording(const ServiceRecord& rec) {
    try {
        UserDbTransaction transaction({&requireOpen(gRsISPDetails2)});
        removeAutoLoginRows(rec.isp_name);
        writeStatus(rec);
        transaction.commit();
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error Deleting Auto Login Information!", e);
        return 1;
    }
}

// The caller's list is assigned only on success; with 1 or 4 it keeps what it held.
qint32 LoadAutoLoginFields(const QString& serviceName, QList<clsAutoFillTableType>& steps) {
    try {
        QList<clsAutoFillTableType> loaded;
        try {
            auto rs = requireUserDB().OpenRecordset(StepsOfService + QStringLiteral(" ORDER BY Event_Order_Position"),
                                                    jet::RecordsetType::Snapshot, {serviceName});
            loaded = stepsIn(*rs, serviceName);
        } catch (const RuntimeError& e) {
            // Only damage is worth a second attempt by scanning the table. Any other error goes to
            // the outer handler, which reports it.
            if (e.number() != jet::err::CorruptDatabase)
                throw;
            const std::optional<QList<clsAutoFillTableType>> readable = readableStepsOf(serviceName);
            if (!readable)
                return 1;
            loaded = *readable;
        }
        if (loaded.isEmpty())
            return 4;
        // Done on the loaded copy before it is handed over, so the caller receives values ready to
        // type. The stored rows are not changed.
        TakeShownFieldValues(loaded);
        steps = loaded;
        return 0;
    } catch (const RuntimeError& e) {
        reportFailure("Error getting Autofill data!", e);
        return 1;
    }
}

// Needs no transaction of its own, because the three columns belong to one row and are written by
// a single Update.
qint32 SaveAutoLoginStatus(const ServiceRecord& rec) {
    try {
        writeStatus(rec);
        return 0;
    } catch (const RuntimeError& e) {
        reportFailure("Error writing Autofill data!", e);
        return 1;
    }
}

namespace {

// The comparison is exact; every other type, an empty one included, gives 1.
qint16 loginTypeOf(const QString& fieldType) {
    return fieldType == QLatin1String("NETWORK") ? 2 : 1;
}

// The start step among the steps a damaged file still gives, as GetAutoLoginURLAndType answers.
qint32 readableStartStep(const QString& serviceName, QString& url, qint16& loginType) {
    const std::optional<QList<clsAutoFillTableType>> readable = readableStepsOf(serviceName);
    if (!readable)
        return 1;
    const auto start = std::find_if(readable->cbegin(), readable->cend(),
                                    [](const clsAutoFillTableType& step) { return step.Event_Order_Position == 0; });
    // Without a step at position 0 there is no address, so url is emptied while loginType keeps
    // its value. When the steps are unusable, the return above leaves both untouched.
    if (start == readable->cend()) {
        url.clear();
        return 4;
    }
    url = start->Field_ID;
    loginType = loginTypeOf(start->Field_Type);
    return 0;
}

} // namespace

qint32 GetAutoLoginURLAndType(const QString& serviceName, QString& url, qint16& loginType) {
    try {
        auto rs = requireUserDB().OpenRecordset(StartStepOfService.arg(QStringLiteral("Field_ID, Field_Type")),
                                                jet::RecordsetType::Snapshot, {serviceName});
        if (rs->RecordCount() == 0) {
            url.clear();
            return 4;
        }
        rs->MoveFirst();
        url = rs->Field(QStringLiteral("Field_ID")).toText();
        loginType = loginTypeOf(rs->Field(QStringLiteral("Field_Type")).toText());
        return 0;
    } catch (const RuntimeError& e) {
        // A damaged file gets a second attempt over the whole table, which answers with the same
        // codes and tells the user about the damage itself.
        if (e.number() == jet::err::CorruptDatabase)
            return readableStartStep(serviceName, url, loginType);
        reportFailure("Error Retreiving Login URL!", e);
        return 1;
    }
}

qint32 SetAutoLoginURL(const QString& serviceName, const QString& url) {
    try {
        auto rs =
            requireUserDB().OpenRecordset(StartStepOfService.arg(QStringLiteral("Field_ID, Field_Name, Field_Element")),
                                          jet::RecordsetType::Dynaset, {serviceName});
        // An address can only be changed on an existing start step; none is created here.
        if (rs->RecordCount() == 0)
            return 4;
        rs->MoveFirst();
        // All three fields change within one Edit and Update, so the new address is not stored
        // beside the old site's name.
        rs->Edit();
        rs->SetField(QStringLiteral("Field_ID"), url);
        // A network login's start step names the site that asked while recording, and says so in
        // Field_Element; that was the old address's, so the replay answers the new address's site instead.
        rs->SetField(QStringLiteral("Field_Name"), QString());
        rs->SetField(QStringLiteral("Field_Element"), QString());
        rs->Update();
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error Retreiving Login URL!", e);
        return 1;
    }
}

qint32 RenameAutoLoginService(const QString& oldName, const QString& newName) {
    // Refused before the database is touched: an empty new name would leave the steps under no
    // service.
    if (oldName.isEmpty() || newName.isEmpty()) {
        MsgBox(QStringLiteral("Cannot change or set to empty string."), mb::Critical);
        return 1;
    }
    try {
        UserDbTransaction transaction;
        // Leaving without a commit is harmless here, since a count of 0 means that no row was
        // edited.
        if (renameAutoLoginRows(oldName, newName) == 0)
            return 4;
        transaction.commit();
        return 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error Editing Auto Login Information - It may be lost!", e);
        return 1;
    }
}

// Removes the steps but leaves the status columns as they are, unlike EraseAutoLoginRecording, and
// tells the caller by 4 when there was nothing to remove.
qint32 DeleteAutoLoginFields(const ServiceRecord& rec) {
    if (rec.isp_name.isEmpty()) {
        MsgBox(QStringLiteral("No string provided for service name delete."), mb::Critical);
        return 1;
    }
    try {
        UserDbTransaction transaction;
        const int deleted = removeAutoLoginRows(rec.isp_name);
        transaction.commit();
        return deleted == 0 ? 4 : 0;
    } catch (const RuntimeError& e) {
        reportFailedChange("Error Deleting Auto Login Information!", e);
        return 1;
    }
}

// Like removeAutoLoginRows, it relies on the caller for the transaction and for handling errors,
// so a failure at the third of five rows does not leave the recording split between two names.
// Only Service_Name is written, so positions and values stay as they were. Returns the number of
// rows moved, 0 when the old name has none.
int renameAutoLoginRows(const QString& oldName, const QString& newName) {
    auto rs = requireUserDB().OpenRecordset(StepsOfService, jet::RecordsetType::Dynaset, {oldName});
    int moved = 0;
    if (rs->RecordCount() == 0)
        return moved;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        rs->Edit();
        rs->SetField(QStringLiteral("Service_Name"), newName);
        rs->Update();
        ++moved;
    }
    return moved;
}
