/*
 * Reads the version-1 databases into memory through a replaceable opener and keeps them for the
 * conversion. Opening the master database loads its Users table, and each ReadNextV1UserRow call
 * then hands out one account until it returns 9. Opening a user database fills gV1UserTables,
 * which the Import functions walk row by row. Both sets are shared by the whole process, so a
 * successful opening replaces the set loaded before. A RuntimeError is shown to the user here and
 * becomes a return code, so callers must check that code before using the data.
 */
#include "maintenance/V1Databases.h"

#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "platform/jetv1/ReaderProcess.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "userdb/UserDatabaseSession.h"

std::unique_ptr<V1UserTables> gV1UserTables;

namespace {

// A static inside the function exists from its first use, whatever order other static objects are
// built in. The reference lets SetV1DatabaseOpener replace it.
jetv1::Opener& opener() {
    static jetv1::Opener open = jetv1::OpenInReaderProcess;
    return open;
}

std::unique_ptr<jetv1::Database> openFile(const QString& folder, const QString& fileName, const QString& password) {
    return opener()(toLocalPath(AddTrailingBackslash(folder) + fileName), password);
}

// The version-1 Users table, read whole, with its current row; null while closed.
std::unique_ptr<jetv1::Recordset>& v1Users() {
    static std::unique_ptr<jetv1::Recordset> users;
    return users;
}

QString textOr(const jetv1::Recordset& rs, const char* column, const QString& whenNull) {
    const jet::Value value = rs.Field(QString::fromLatin1(column));
    return value.isNull() ? whenNull : value.toText();
}

bool boolOr(const jetv1::Recordset& rs, const char* column, bool whenNull) {
    const jet::Value value = rs.Field(QString::fromLatin1(column));
    return value.isNull() ? whenNull : value.toBool();
}

// Only Null gives the default: a Null TIME_TO_LOCKOUT reads as 15, while a stored 0 stays 0.
qint16 integerOr(const jetv1::Recordset& rs, const char* column, qint16 whenNull) {
    const jet::Value value = rs.Field(QString::fromLatin1(column));
    return value.isNull() ? whenNull : value.toInteger();
}

// Assigns every field, so a record reused for several accounts keeps nothing of the previous one.
// The defaults repeat those of V1UserRecord and must change together with them.
void readUserRow(const jetv1::Recordset& rs, V1UserRecord& r) {
    r.USERNAME = textOr(rs, "USERNAME", QString());
    r.PASSWORD = textOr(rs, "PASSWORD", QString());
    r.DATABASE_NAME = textOr(rs, "DATABASE_NAME", QString());
    r.SAVE_PASSWORD = boolOr(rs, "SAVE_PASSWORD", false);
    r.AUTOLOCKOUT = boolOr(rs, "AUTOLOCKOUT", true);
    r.PREDICTIVETEXT = boolOr(rs, "PREDICTIVETEXT", true);
    r.PWD_REQ_LEVEL = integerOr(rs, "PWD_REQ_LEVEL", 0);
    r.TIME_TO_LOCKOUT = integerOr(rs, "TIME_TO_LOCKOUT", 15);
    r.BUFFER_KEYS_DIS = boolOr(rs, "BUFFER_KEYS_DIS", true);
    r.HIDE_PWD_PER_RECORD = boolOr(rs, "HIDE_PWD_PER_RECORD", true);
    r.PWD_FOR_SHOW_PWD = boolOr(rs, "PWD_FOR_SHOW_PWD", false);
    r.AUTO_PWD_EN = boolOr(rs, "AUTO_PWD_EN", true);
    r.AUTO_PWD_DISPLAYED = boolOr(rs, "AUTO_PWD_DISPLAYED", true);
    r.AUTO_PWD_LOWERCASE = boolOr(rs, "AUTO_PWD_LOWERCASE", true);
    r.AUTO_PWD_UPPERCASE = boolOr(rs, "AUTO_PWD_UPPERCASE", false);
    r.AUTO_PWD_NUMERIC = boolOr(rs, "AUTO_PWD_NUMERIC", true);
    r.AUTO_PWD_LENGTH = integerOr(rs, "AUTO_PWD_LENGTH", 8);
    r.FALSE_PARDON = textOr(rs, "FALSE_PARDON", QString());
    r.DB_PASSWORD = textOr(rs, "DB_PASSWORD", QString());
}

// The comparison is exact, case included.
bool isReservedRow(const jetv1::Recordset& rs) {
    return rs.Field(QStringLiteral("USERNAME")).toDisplayText() == QLatin1String(V1ReservedUsername);
}

} // namespace

void SetV1DatabaseOpener(jetv1::Opener open) {
    opener() = open ? std::move(open) : jetv1::Opener(jetv1::OpenInReaderProcess);
}

qint16 OpenV1MasterDatabase(const QString& folder, const QString& fileName) {
    try {
        // The file is read whole and let go at once: nothing of the set is held open, or ever written.
        const auto db = openFile(folder, fileName, QString::fromLatin1(V1MasterPassword));
        // Assigned only once the table has been read, so a failure leaves the earlier table and
        // its position in place.
        v1Users() = std::make_unique<jetv1::Recordset>(db->OpenRecordset(QStringLiteral("Users")));
        return 0;
    } catch (const RuntimeError& e) {
        // The reason, a damaged table say, is what the user can act on.
        ShowApplicationWarningWithError(QStringLiteral("Problem opening Version 1 Master Database. Conversion will "
                                                       "now be abandoned."),
                                        e, 9997, mb::Exclamation);
        return 6;
    }
}

qint16 ReadNextV1UserRow(V1UserRecord& record) {
    try {
        // Thrown inside the try, so reading without an open table is reported and returns 6 like
        // other failures.
        if (!v1Users())
            throw objectNotSet();
        jetv1::Recordset& rs = *v1Users();
        if (rs.RecordCount() == 0)
            return 2;
        // Reserved rows are passed over wherever they stand. A table holding nothing else
        // therefore ends with 9, not 2.
        while (!rs.IsEOF() && isReservedRow(rs))
            rs.MoveNext();
        if (rs.IsEOF())
            return 9;
        readUserRow(rs, record);
        // Moves on only after the row was read. If reading throws, the same row is still current
        // at the next call, so a caller has to stop on 6.
        rs.MoveNext();
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Retreiving V1 Master Database Row."), 9997, e, mb::Critical);
        return 6;
    }
}

void CloseV1MasterDatabase() {
    v1Users().reset();
}

qint16 OpenV1UserDatabase(const QString& folder, const QString& fileName, const QString& password) {
    try {
        const auto db = openFile(folder, fileName, password);
        // The set is built aside and published when all four tables are open, so gV1UserTables
        // never holds a partly filled set.
        auto tables = std::make_unique<V1UserTables>();
        tables->ISPDetails = db->OpenRecordset(QStringLiteral("ISPDetails"));
        tables->Personal_Details = db->OpenRecordset(QStringLiteral("Personal_Details"));
        tables->Credit_card_details = db->OpenRecordset(QStringLiteral("Credit_card_details"));
        tables->Misc_details = db->OpenRecordset(QStringLiteral("Misc_details"));
        gV1UserTables = std::move(tables);
        return 0;
    } catch (const RuntimeError& e) {
        if (e.number() == jet::err::FileNotFound) {
            ShowApplicationWarning(QStringLiteral("Error Locating a Version 1 User Database."), 9997, mb::Critical);
            return 1;
        }
        ShowApplicationError(QStringLiteral("Error Opening Version 1 Database."), 9997, e, mb::Critical);
        return 6;
    }
}

// References to the four tables end here, and the Import functions fail until another database is
// opened.
void CloseV1UserDatabase() {
    gV1UserTables.reset();
}
