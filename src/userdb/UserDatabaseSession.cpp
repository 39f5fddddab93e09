#include "userdb/UserDatabaseSession.h"

#include "base/ProgramFolder.h"
#include "base/SecretText.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

std::unique_ptr<jet::Database> gUserDB;
std::unique_ptr<jet::Recordset> gRsISPDetails;
std::unique_ptr<jet::Recordset> gRsISPDetails2;
std::unique_ptr<jet::Recordset> gRsPersonalDetails;
std::unique_ptr<jet::Recordset> gRsCreditCardDetails;
std::unique_ptr<jet::Recordset> gRsMiscDetails;
bool gSkipRecordsetClose = false;

namespace {

// The columns that pair the rows of a record's two tables.
constexpr int ServiceNameColumn = 0;
constexpr int RecordNumberColumn = 0;

bool reportNoDatabase(const char* message) {
    if (gUserDB)
        return false;
    MsgBox(QString::fromLatin1(message), mb::Critical);
    return true;
}

// Closes the record sets (unless the shell already took the session down) and drops them, whatever happens.
void closeRecordsets(std::initializer_list<std::unique_ptr<jet::Recordset>*> sets, const char* failureText) {
    try {
        for (auto* rs : sets) {
            if (*rs && !gSkipRecordsetClose)
                (*rs)->Close();
        }
    } catch (const RuntimeError& e) {
        ShowApplicationError(QString::fromLatin1(failureText), 9999, e, mb::Critical);
    }
    for (auto* rs : sets)
        rs->reset();
}

// The records a damaged database could not give: how many, or, when uncounted, an unknown number (the
// damage reached a table's end, where its rows cannot be counted).
struct LostRecords {
    int count = 0;
    bool uncounted = false;

    LostRecords& operator+=(const LostRecords& other) {
        count += other.count;
        uncounted = uncounted || other.uncounted;
        return *this;
    }
};

LostRecords lostFrom(const jet::Recordset& rs) {
    return {rs.UnreadableRecordCount(), rs.UnreadableRecordsUncounted()};
}

// Each of the two record sets that hold the halves of one record keeps only the rows whose partner the other
// holds, so that rows left out of a damaged table do not pair the rest with the wrong partners. Returns how
// many records were lost: the more of those each table lost, by damage or for want of a partner; a table
// whose damaged end could not be counted lost as many as its partner then keeps no partner for.
LostRecords keepPairedRows(jet::Recordset& first, jet::Recordset& second, int keyColumn) {
    // Both sets end on their first rows: the row a set stood on may be one it has just left out.
    const auto keys = [keyColumn](jet::Recordset& rs) {
        QSet<QString> found;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
                found.insert(rs.Field(keyColumn).toDisplayText());
        return found;
    };
    const auto keepPartnered = [keyColumn](jet::Recordset& rs, const QSet<QString>& partners) {
        const int before = rs.RecordCount();
        rs.KeepOnly([&](const jet::Recordset& row) { return partners.contains(row.Field(keyColumn).toDisplayText()); });
        LostRecords lost = lostFrom(rs);
        lost.count += before - rs.RecordCount();
        return lost;
    };
    const QSet<QString> firstKeys = keys(first);
    const QSet<QString> secondKeys = keys(second);
    const LostRecords firstLost = keepPartnered(first, secondKeys);
    const LostRecords secondLost = keepPartnered(second, firstKeys);
    if (firstLost.uncounted != secondLost.uncounted)
        return firstLost.uncounted ? secondLost : firstLost;
    return {std::max(firstLost.count, secondLost.count), firstLost.uncounted};
}

// The unreadable records of each kind told of in this session: windows that open again read them again.
QHash<QString, int> reportedUnreadable;

const QString ServiceKind = QStringLiteral("service record");

// How many rows each service record set had left out when they were last paired again, once they have been;
// damage met since is new.
std::optional<std::pair<int, int>> mendedServiceDamage;
// The service sets lost rows since the screen last asked.
bool servicesLeftOut = false;
// The services left out in this session; -1 once pairing the sets again failed, and they are not mended again.
int unreadableServices = 0;

// One report a session for every record of a kind that a damaged database could not give.
void reportUnreadable(const LostRecords& lost, const QString& kind) {
    // An unknown number is told as -1.
    const int told = lost.uncounted ? -1 : lost.count;
    if (lost.count == 0 || reportedUnreadable.value(kind) == told)
        return;
    reportedUnreadable.insert(kind, told);
    const QString records =
        lost.uncounted
            ? QStringLiteral("An unknown number of %1s").arg(kind)
            : QStringLiteral("%1 %2").arg(lost.count).arg(kind + (lost.count == 1 ? QString() : QStringLiteral("s")));
    ReportDamagedUserDatabase(records + QStringLiteral(" of this account could not be read because its User Database "
                                                       "is damaged; the other records can still be used."),
                              mb::Exclamation);
}

} // namespace

RuntimeError objectNotSet() {
    return RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
}

jet::Database& requireUserDB() {
    if (!gUserDB)
        throw objectNotSet();
    return *gUserDB;
}

jet::Recordset& requireOpen(const std::unique_ptr<jet::Recordset>& rs) {
    if (!rs)
        throw objectNotSet();
    return *rs;
}

QString UserDatabasePassword(const QString& typedPassword) {
    return Sanitize(OneWayHash(OneWayHash(typedPassword, OWH_MD5_PRINTABLE), OWH_MD5_PRINTABLE));
}

qint32 OpenUserDatabase(const QString& folder, const QString& fileName, const QString& password, bool passwordIsRaw) {
    // One user database at a time: the one open (with its record sets) is closed first, so it holds no lock
    // that would refuse this open, and no record set is left on it.
    CloseServiceRecordsets();
    CloseFormFillerRecordsets();
    CloseUserDatabase();
    reportedUnreadable.clear();
    mendedServiceDamage.reset();
    servicesLeftOut = false;
    unreadableServices = 0;
    QString dbPassword = passwordIsRaw ? UserDatabasePassword(password) : password;
    QString connect = QStringLiteral(";PWD=") + dbPassword;
    WipeText(dbPassword);
    try {
        const QString path = ResolveUserDBLocation(folder + fileName);
        gUserDB = jet::Database::Open(toLocalPath(path), true, false, connect);
        WipeText(connect);
        // The session's saves wait for one disk sync each; closing makes the file a single file again.
        gUserDB->UseWriteAheadLog();
        return 0;
    } catch (const RuntimeError& e) {
        WipeText(connect);
        switch (e.number()) {
        case jet::err::NotValidPassword:
            return 5;
        case jet::err::FileNotFound:
        case jet::err::PathNotFound:
            ShowApplicationWarningWithError(QStringLiteral("Cannot locate User Database at specified location!"), e,
                                            2050, mb::Critical);
            return 1;
        case jet::err::InUseExclusively:
            MsgBox(QStringLiteral("The associated Database for this user appears to already be open by another "
                                  "process.\r\nFor this user to log, you will need to close the application using "
                                  "the Database!\r\nAre you sure you do not have another instance of Tarvik running?"),
                   mb::Exclamation);
            return 3;
        case jet::err::CorruptDatabase:
            // The engine found the password right for the file's undamaged pages.
            ReportDamagedUserDatabase(QStringLiteral("The User Database for this account is damaged and cannot be "
                                                     "opened, although the password you entered is correct."),
                                      mb::Critical);
            return 6;
        case jet::err::UnrecognizedFormat:
            MsgBox(
                QStringLiteral("This is an unrecognised file format for the file associated with this User Database!"),
                mb::Exclamation);
            break;
        default:
            break;
        }
        ShowApplicationError(QStringLiteral("Error Opening User Database!"), 2000, e, mb::Critical);
        return 6;
    }
}

void ReportDamagedUserDatabase(const QString& what, int style) {
    MsgBox(what + QStringLiteral("\r\nPlease restore this account's database from a backup (see 'Backups' on the log "
                                 "in window)."),
           style);
}

void ReportDamagedPartOnce(const QString& part, const QString& what) {
    if (reportedUnreadable.contains(part))
        return;
    reportedUnreadable.insert(part, 0);
    ReportDamagedUserDatabase(what, mb::Exclamation);
}

void CloseUserDatabase() {
    if (!gUserDB)
        return;
    try {
        gUserDB->Close();
        gUserDB.reset();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Closing Databases!"), 2010, e, mb::Critical);
    }
}

bool ChangeUserDatabasePassword(const QString& oldDbPassword, const QString& newDbPassword) {
    try {
        requireUserDB().NewPassword(oldDbPassword, newDbPassword);
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Changing User Database Password!"), 9997, e, mb::Critical);
        return false;
    }
}

qint32 OpenServiceRecordsets() {
    if (reportNoDatabase("DB Not Set 26275733!"))
        return 1;
    try {
        // The rows are read when first needed: a large account shows its first service at once.
        auto details = gUserDB->OpenRecordset(QStringLiteral("ISPDetails"), jet::RecordsetType::Dynaset, {},
                                              jet::RowCheck::WhenNeeded);
        auto details2 = gUserDB->OpenRecordset(QStringLiteral("ISPDetails2"), jet::RecordsetType::Dynaset, {},
                                               jet::RowCheck::WhenNeeded);
        for (auto* rs : {details.get(), details2.get()}) {
            if (rs->RecordCount() > 0) {
                rs->MoveLast();
                rs->MoveFirst();
            }
        }
        gRsISPDetails = std::move(details);
        gRsISPDetails2 = std::move(details2);
        // New sets hold every row the file gives: damage they meet is paired out afresh.
        mendedServiceDamage.reset();
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return 1;
    }
}

bool ReadServicesAhead(int rows) {
    if (!gRsISPDetails || !gRsISPDetails2)
        return true;
    try {
        return gRsISPDetails->ReadRowsAhead(rows) && gRsISPDetails2->ReadRowsAhead(rows);
    } catch (const RuntimeError& e) {
        if (!MendDamagedServices())
            ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return true;
    }
}

bool LeaveOutUnreadableServices() {
    if (!gRsISPDetails || !gRsISPDetails2)
        return false;
    try {
        gRsISPDetails->UnreadableRecordCount();
        gRsISPDetails2->UnreadableRecordCount();
    } catch (const RuntimeError& e) {
        if (!MendDamagedServices())
            ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return true;
    }
    return MendDamagedServices();
}

bool MendDamagedServices() {
    // The report's box lets other events run, and they may meet the damage too: they leave it to this one.
    static bool mending = false;
    if (!gRsISPDetails || !gRsISPDetails2 || mending || unreadableServices < 0)
        return false;
    const QScopedValueRollback guard(mending, true);
    try {
        if (!gRsISPDetails->MetDamage() && !gRsISPDetails2->MetDamage())
            return false;
        const std::pair met(gRsISPDetails->UnreadableRecordCount(), gRsISPDetails2->UnreadableRecordCount());
        // Sets paired again hold as many rows each; a set read again since may hold rows its partner lacks.
        if (met == mendedServiceDamage && gRsISPDetails->RecordCount() == gRsISPDetails2->RecordCount())
            return false;
        mendedServiceDamage = met;
        const LostRecords lost = keepPairedRows(*gRsISPDetails, *gRsISPDetails2, ServiceNameColumn);
        servicesLeftOut = true;
        unreadableServices = lost.count;
        if (lost.count > 0)
            reportUnreadable(lost, ServiceKind);
        else
            ReportDamagedPartOnce(ServiceKind,
                                  QStringLiteral("The User Database for this account is damaged; its service "
                                                 "records could all be read, but changing them may fail."));
    } catch (const RuntimeError&) {
        // Damage that keeps the services from being paired again is told as the damage it is, once.
        unreadableServices = -1;
        ReportDamagedPartOnce(ServiceKind,
                              QStringLiteral("The service records of this account could not be read because its "
                                             "User Database is damaged."));
    }
    return true;
}

bool TakeServicesLeftOut() {
    return std::exchange(servicesLeftOut, false);
}

int UnreadableServiceCount() {
    return unreadableServices;
}

qint32 OpenFormFillerRecordsets() {
    if (reportNoDatabase("DB Not Set 262757332!"))
        return 1;
    try {
        auto personal = gUserDB->OpenRecordset(QStringLiteral("Personal_Details"));
        auto cards = gUserDB->OpenRecordset(QStringLiteral("Credit_card_details"));
        auto misc = gUserDB->OpenRecordset(QStringLiteral("Misc_details"));
        LostRecords lost = lostFrom(*cards);
        if (personal->UnreadableRecordCount() + misc->UnreadableRecordCount() > 0)
            lost += keepPairedRows(*personal, *misc, RecordNumberColumn);
        reportUnreadable(lost, QStringLiteral("identity or credit card record"));
        gRsPersonalDetails = std::move(personal);
        gRsCreditCardDetails = std::move(cards);
        gRsMiscDetails = std::move(misc);
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return 1;
    }
}

void CloseServiceRecordsets() {
    closeRecordsets({&gRsISPDetails, &gRsISPDetails2}, "Error Closing Password Strucures!");
}

void CloseFormFillerRecordsets() {
    closeRecordsets({&gRsPersonalDetails, &gRsCreditCardDetails, &gRsMiscDetails},
                    "Error Closing Form Filler Strucures!");
}
