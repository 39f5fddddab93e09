/*
 * Imports a set of version-1 databases into the current master database, one account after
 * another, and tells the user how it went. ConvertV1DatabasesToV2 reads the old user rows and
 * hands them to ImportV1User, which checks the row, opens the old user database, creates the
 * account, copies preferences and records and last marks it as imported. These steps share state
 * held elsewhere: the open databases, their record sets and the process-wide data key. Once the
 * account is created, a NewAccount object undoes it unless keep is called. One account that fails
 * does not stop the others.
 */
#include "maintenance/basConvertV1toV2.h"

#include "base/DayCount.h"
#include "base/ProgramFolder.h"
#include "base/SecretText.h"
#include "maintenance/PathText.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/V1RecordMapping.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "shell/AccountPassword.h"
#include "shell/MaintenanceServices.h"
#include "shell/ShellRoutines.h"
#include "storage/AccountName.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"
#include "userdb/WrappedDataKey.h"

#include <QDateTime>

namespace {

constexpr qint16 MaxNameTries = 999;
const QString NewDatabaseFolder = QStringLiteral("\\databasesV2\\");

// A version-1 account name as account names are kept now: every character they may not hold made "-".
QString ImportableAccountName(const QString& name) {
    // The result may still be unusable, for example empty when the old name is only spaces.
    // ImportV1User therefore passes it to AccountNameProblem before using it.
    QString cleaned;
    SanitiseText(name.trimmed(), cleaned);
    for (QChar& c : cleaned)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'-';
    // One pass is not enough, because replace does not look again at what it has just written:
    // "..." first becomes "-..", which still holds "..", and then "--.". The loop ends because a
    // pass removes at least one dot.
    while (cleaned.contains(QStringLiteral("..")))
        cleaned.replace(QStringLiteral(".."), QStringLiteral("-."));
    return cleaned;
}

// The new account, undone when its conversion does not finish: its database closed and deleted, its row
// removed, the key it set cleared.
class NewAccount {
public:
    NewAccount(QString name, QString location, QString fileName)
        : m_name(std::move(name)), m_location(std::move(location)), m_fileName(std::move(fileName)) {}
    // The closing and the clearing of the key happen on success too, so the next account starts
    // without this one's open databases or key. Only the removal further down depends on m_kept.
    // Record sets are closed before the database they belong to, and the database before its file
    // is deleted.
    ~NewAccount() {
        CloseV1UserDatabase();
        CloseFormFillerRecordsets();
        CloseServiceRecordsets();
        CloseUserDatabase();
        ClearEncryptionKey(ENC_BLOWFISH);
        if (m_kept)
            return;
        RemoveUserRow(m_name);
        jet::Database::Remove(toLocalPath(ResolveUserDBLocation(m_location + m_fileName)));
    }
    // A copy would run the destructor a second time and could remove an account the other object
    // had kept.
    NewAccount(const NewAccount&) = delete;
    NewAccount& operator=(const NewAccount&) = delete;

    // To be called only when nothing that can fail is left to do, since the account is no longer
    // undone afterwards.
    void keep() { m_kept = true; }

private:
    QString m_name;
    QString m_location;
    QString m_fileName;
    bool m_kept = false;
};

// Sets the account's data key as the process-wide key, as the login does. False (reported) when its
// header holds no key.
bool setDataKey(const QString& password) {
    // The login password does not encrypt the records itself: its hash unwraps the data key stored
    // in the header. The new user database must therefore be open before this is called.
    QString passwordKey = OneWayHash(password, OWH_MD5_PRINTABLE);
    QString dataKey = UnwrapDataKey(GetHeaderActualPwd(), passwordKey);
    // Wiped before the result is tested, so the early return leaves no readable copy of it either.
    WipeText(passwordKey);
    if (dataKey.isEmpty()) {
        MsgBox(QStringLiteral("Empty password retrevied Error!"), mb::Critical);
        return false;
    }
    SetEncryptionKey(ENC_BLOWFISH, dataKey);
    WipeText(dataKey);
    return true;
}

// Records where the account came from, together.
bool markImported(const QString& name, const QString& v1Name, const QString& location, const QString& fileName) {
    // The row is changed in two steps, the descriptive fields through EditUserRow and the Imported
    // flag directly on gRsUsers. One transaction holds both, so an account is never flagged
    // without its origin, or the other way round.
    UserAccountRecord row;
    row.Real_Username = QStringLiteral("Original Username Before Import:") + v1Name;
    row.Comments = QStringLiteral("Imported from V1 Database");
    row.Date_Created_or_Imported = toDayCount(QDateTime::currentDateTime());
    row.Main_File_Location = location;
    row.Main_File_Name = fileName;
    try {
        gMasterDB->BeginTrans();
        if (!EditUserRow(row, name)) {
            gMasterDB->Rollback();
            return false;
        }
        gRsUsers->FindFirst(QStringLiteral("USERNAME"), name);
        // Raising here sends a missing row through the same catch as other errors, which also
        // rolls back the EditUserRow change.
        if (gRsUsers->NoMatch())
            jet::raise(jet::err::NoCurrentRecord);
        gRsUsers->Edit();
        gRsUsers->SetField(QStringLiteral("Imported"), true);
        gRsUsers->Update();
        gMasterDB->CommitTrans();
        return true;
    } catch (const RuntimeError& e) {
        // An edit begun on the record set is dropped before the transaction around it is rolled
        // back.
        if (gRsUsers && gRsUsers->GetEditMode() != jet::EditMode::None)
            gRsUsers->CancelUpdate();
        // The error may come from BeginTrans itself, when there is no transaction to roll back.
        if (gMasterDB->InTransaction())
            gMasterDB->Rollback();
        ShowApplicationError(QStringLiteral("Error Editng User Row!"), 9997, e, mb::Critical);
        return false;
    }
}

// Result 0 gets a success message with notes, and result 1 gets nothing because it counts as
// already reported. Other results, such as 6 or 8, get the general failure message.
void reportImport(qint16 result, const V1UserRecord& record, const QString& newName) {
    const QString& v1Name = record.USERNAME;
    if (result == 0) {
        QString message = QStringLiteral("User >") + v1Name +
                          QStringLiteral("< from Version 1 Database successfully imported to current Version 2 "
                                         "Database.");
        // The cleaned name is worked out again to tell the two reasons for renaming apart. If
        // "a/b" becomes "a-b" and "a-b" is taken, both notes appear: the first names "a-b", the
        // second the name finally used.
        const QString cleaned = ImportableAccountName(v1Name);
        if (cleaned != v1Name)
            message += QStringLiteral("\r\nBecause account names cannot hold some of the characters of this "
                                      "username, this user has now been renamed to\r\n>") +
                       cleaned + QStringLiteral("<.");
        if (newName != cleaned)
            message += QStringLiteral("\r\nDue to this username already existing in the Version 2 Master Database, "
                                      "this user has now been renamed too\r\n>") +
                       newName + QStringLiteral("<.");
        // Reads the password's length, so the caller must not wipe the record before this report.
        const qsizetype passwordLength = record.PASSWORD.size();
        if (passwordLength == 0)
            message += QStringLiteral("\r\nThis user had no password in Version 1: the account logs in with an "
                                      "empty password.");
        else if (passwordLength < MinPasswordLength || passwordLength > MaxPasswordLength)
            message += QStringLiteral("\r\nThis user's Version 1 password is %1 characters long: the account logs in "
                                      "with it as it is, but a new password chosen for it must be %2 to %3 "
                                      "characters long.")
                           .arg(passwordLength)
                           .arg(MinPasswordLength)
                           .arg(MaxPasswordLength);
        MsgBox(message, mb::Information);
    } else if (result != 1) {
        MsgBox(QStringLiteral("Problem Importing User >") + v1Name +
                   QStringLiteral("< from Version 1 Database.\r\nWill now continue to import other users listed in "
                                  "Version 1 Database!"),
               mb::Critical);
    }
}

} // namespace

namespace basConvertV1toV2 {

qint16 ConvertV1DatabasesToV2(QString& folder) {
    try {
        // The later steps append file names straight to folder, so the backslash has to be there
        // first.
        AddTrailingBackslash(folder, true);
        if (!FileExists(folder + QLatin1String(V1MasterFileName))) {
            MsgBox(QStringLiteral("Cannot find the Version 1 Master Database in this Directory. Conversion cannot "
                                  "continue!"),
                   mb::Exclamation);
            return 1;
        }
        if (MsgBox(QStringLiteral("About to Import the selected Version 1 Databases into the current Version 2 "
                                  "Database.\r\nYour original V1 databases will remain unchanged. Are you sure you "
                                  "want to proceed?"),
                   mb::YesNo | mb::Question | mb::DefaultButton2) == mb::No)
            return 4;
        if (OpenV1MasterDatabase(folder, QLatin1String(V1MasterFileName)) != 0)
            return 6;
        V1UserRecord record;
        QStringList moved;
        // The reader gives 0 for a row and 9 at the end of the table. Any other value ends the
        // loop as well and is treated as a read failure below.
        qint16 read = ReadNextV1UserRow(record);
        while (read == 0) {
            QString newName;
            const qint16 imported = ImportV1User(folder, record, newName);
            // Taken after a failed import too, although the list is then thrown away. Otherwise
            // the records of the undone account would be reported under the next user's name.
            const QStringList records = TakeV1RecordsWithMovedValues();
            if (imported == 0 && !records.isEmpty())
                moved.append(QStringLiteral("User >") + newName + QStringLiteral("<: ") +
                             records.join(QStringLiteral(", ")));
            reportImport(imported, record, newName);
            // The same record object is filled again for the next row, so its secrets are wiped as
            // soon as the report no longer needs them.
            WipeText(record.PASSWORD);
            WipeText(record.FALSE_PARDON);
            read = ReadNextV1UserRow(record);
        }
        CloseV1MasterDatabase();
        // Accounts imported before the read failed stay in place, since ImportV1User finished them
        // one by one.
        if (read != 9) {
            MsgBox(QStringLiteral("A problem occured whilst reading Version 1 Master Database. Import will now have "
                                  "to stop!"),
                   mb::Critical);
            return 6;
        }
        QString completed = QStringLiteral("Import of Version 1 Tarvik Database Completed! Remember: You will need to "
                                           "manually adjust the Form Filler records to make use of additional Form "
                                           "Filler fields. See Help for more details.");
        if (!moved.isEmpty())
            completed += QStringLiteral("\r\n\r\nSome values did not fit their new fields. They were kept whole, "
                                        "with their captions, in the comments of these records (the extra "
                                        "comments of a service):\r\n") +
                         moved.join(QStringLiteral("\r\n"));
        MsgBox(completed, mb::Information);
        return 0;
    } catch (const RuntimeError& e) {
        CloseV1MasterDatabase();
        ShowApplicationError(QStringLiteral("Error converting Version 1 Databases to Version 2!"), 9997, e,
                             mb::Critical);
        return 6;
    }
}

qint16 ImportV1User(QString folder, const V1UserRecord& record, QString& newName) {
    AddTrailingBackslash(folder, true);
    // The version-1 user database's file name must name a file in the set's folder, nothing elsewhere.
    if (!IsPlainFileName(record.DATABASE_NAME) || !FileExists(folder + record.DATABASE_NAME)) {
        MsgBox(QStringLiteral("Error Locating Version 1 User Database for user >") + record.USERNAME +
                   QStringLiteral("<.\r\nThe import for this user will be abandoned."),
               mb::Critical);
        return 1;
    }
    // This check and the password check come before anything is created, so their returns have
    // nothing to undo. newName is still unset at that point.
    const QString name = ImportableAccountName(record.USERNAME);
    const QString problem = AccountNameProblem(name);
    if (!problem.isEmpty()) {
        MsgBox(problem + QStringLiteral("\r\nThe import of user >") + record.USERNAME +
                   QStringLiteral("< will be abandoned."),
               mb::Critical);
        return 1;
    }
    // A password that is merely outside the limits for new passwords is accepted and mentioned in
    // the report. Only one too long to be typed at login stops the import.
    if (record.PASSWORD.size() > MaxAccountPasswordLength) {
        MsgBox(QStringLiteral("The Version 1 password of user >") + record.USERNAME +
                   QStringLiteral("< is longer than the %1 characters the login window takes, so the account could "
                                  "never be opened.\r\nThe import of this user will be abandoned: give the user a "
                                  "shorter password in Version 1 and import again.")
                       .arg(MaxAccountPasswordLength),
               mb::Critical);
        return 1;
    }
    newName = MakeUniqueUsername(name, MaxNameTries);
    // Until the account is marked imported, the next start removes what a killed conversion made of it.
    const UnfinishedWork creation = AccountCreationWork(newName, NewDatabaseFolder);

    // The old database is opened before the new account is created, so an unreadable one leaves no
    // account behind.
    const qint16 opened = OpenV1UserDatabase(folder, record.DATABASE_NAME, record.FALSE_PARDON);
    if (opened != 0)
        return opened == 1 ? qint16(1) : qint16(6);
    QString location;
    QString fileName;
    const qint16 created = CreateNewUserAccount(newName, record.PASSWORD, location, fileName, true, NewDatabaseFolder);
    if (created != AccountCreated) {
        // No NewAccount object exists yet, so the old database has to be closed by hand on this
        // path. A name already taken keeps its own result code, and other creation failures become
        // 6.
        CloseV1UserDatabase();
        return created == AccountNameTaken ? AccountNameTaken : qint16(6);
    }

    // From here on, a return without keep removes the account. Being declared after creation, this
    // object is destroyed first, so its cleanup runs while the record of unfinished work still
    // exists.
    NewAccount account(newName, location, fileName);
    // The order matters: the record sets belong to the database opened first, and || stops at the
    // first step that fails.
    if (OpenUserDatabase(location, fileName, record.PASSWORD, true) != 0 || OpenServiceRecordsets() != 0 ||
        OpenFormFillerRecordsets() != 0)
        return 6;
    // The record imports below need the data key to be the process-wide key, so it is set before
    // them.
    if (!setDataKey(record.PASSWORD))
        return 1;
    // Lost preferences are only a warning, because the user can set them again, while a failed
    // record import undoes the account.
    if (ImportV1Preferences(record) != 0)
        MsgBox(QStringLiteral("Error importing prefs from V1 Database. May need to reset prefs for this user."),
               mb::Critical);
    // A result of 2 means there were no old services, which is a normal account and not a failure.
    const qint16 services = ImportV1ISPRecords();
    if (services != 0 && services != 2)
        return 6;
    // Here 4 is accepted besides 2: a user who declines after the row-count warning still keeps
    // the account with its services and preferences.
    const qint16 identities = ImportV1FormFillerRecords();
    if (identities != 0 && identities != 2 && identities != 4)
        return 6;
    CloseV1UserDatabase();
    // Marking comes last, so an account flagged as imported has been through the whole conversion.
    if (!markImported(newName, record.USERNAME, location, fileName))
        return 6;
    account.keep();
    return 0;
}

qint16 ImportV1Preferences(const V1UserRecord& record) {
    try {
        // Preferences not assigned below keep the values a new UserPreferences starts with. The
        // user database of the new account must be open when they are saved.
        UserPreferences prefs;
        prefs.SAVE_PASSWORD = record.SAVE_PASSWORD;
        prefs.AUTOLOCKOUT = record.AUTOLOCKOUT;
        prefs.PREDICTIVETEXT = record.PREDICTIVETEXT;
        prefs.TIME_TO_LOCKOUT = record.TIME_TO_LOCKOUT;
        prefs.BUFFER_KEYS_DIS = record.BUFFER_KEYS_DIS;
        prefs.HIDE_PWD_PER_RECORD = record.HIDE_PWD_PER_RECORD;
        prefs.PWD_FOR_SHOW_PWD = record.PWD_FOR_SHOW_PWD;
        prefs.AUTO_PWD_EN = record.AUTO_PWD_EN;
        prefs.AUTO_PWD_DISPLAYED = record.AUTO_PWD_DISPLAYED;
        prefs.AUTO_PWD_LOWERCASE = record.AUTO_PWD_LOWERCASE;
        prefs.AUTO_PWD_UPPERCASE = record.AUTO_PWD_UPPERCASE;
        prefs.AUTO_PWD_NUMERIC = record.AUTO_PWD_NUMERIC;
        prefs.AUTO_PWD_LENGTH = record.AUTO_PWD_LENGTH;
        // The first version's start-up level becomes the windows shown and the password screen's size.
        switch (record.PWD_REQ_LEVEL) {
        // One old level sets two new values. Level 3, for example, gives WINDOWS_AT_STARTUP 1 and
        // PWD_WINDOW_SIZE_AT_STARTUP 2.
        case 1:
            prefs.WINDOWS_AT_STARTUP = 2;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 2;
            break;
        case 2:
            prefs.WINDOWS_AT_STARTUP = 2;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 4;
            break;
        case 3:
            prefs.WINDOWS_AT_STARTUP = 1;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 2;
            break;
        case 4:
            prefs.WINDOWS_AT_STARTUP = 0;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 4;
            break;
        // Any level outside 1 to 4 lands here, so an unexpected value in the old row does not stop
        // the import.
        default:
            prefs.WINDOWS_AT_STARTUP = 0;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 2;
            break;
        }
        SaveUserPreferences(prefs, true);
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error setting new Version 2 prefs."), 9997, e, mb::Critical);
        return 6;
    }
}

} // namespace basConvertV1toV2

void RegisterConvertV1toV2() {
    RegisterConvertV1DatabasesToV2(basConvertV1toV2::ConvertV1DatabasesToV2);
}
