/*
 * Builds the benchmark accounts on disk and computes the texts in them. accountsFolder looks for a
 * marker file; when it is absent, makeAccounts creates a master database and fillAccount adds each
 * account's services, recorded steps, identities and cards through the program's own storage
 * routines. These share process-wide state (program folder, location cache, open databases), so
 * making data moves the program to the new folder, and useAccount sets the folder again
 * afterwards. Texts depend on the service's number alone, so repeated calls agree.
 */
#include "support/BenchData.h"

#include "base/ProgramFolder.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchSession.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

namespace {

constexpr int Identities = 5;
constexpr int Cards = 5;
// One service in this many has recorded auto-login steps.
constexpr int ServicesPerRecording = 10;

const char* const Words[] = {"Nordbank",     "Café Lumière",  "Straßenbahn",   "Fjällräven",
                             "Ostrava Mail", "Żabka",         "Cloud Hosting", "Ñandú Travel",
                             "Library",      "Energía Verde", "Γραφείο",       "Telecom"};

// The remainder keeps the index inside the table of twelve: n = 14 gives Words[2]. The literals
// hold non-ASCII letters, hence the UTF-8 conversion.
QString word(int n) {
    return QString::fromUtf8(Words[n % std::size(Words)]);
}

// A deterministic text of about length characters over a small vocabulary.
QString sentence(int n, int length) {
    QString text;
    // Steps of 3 through twelve words visit four of them before repeating, and the fourth gets the
    // full stop: n = 0 takes words 0, 3, 6 and 9.
    for (int i = 0; text.size() < length; ++i)
        text += word(n * 7 + i * 3) + (i % 4 == 3 ? QStringLiteral(". ") : QStringLiteral(" "));
    // The loop overshoots by up to a word, so the text is cut; when the cut falls just after a
    // space, trimming leaves it one character short.
    return text.left(length).trimmed();
}

// A small generator seeded from n, so the same n gives the same characters on every run and a
// shorter length gives a prefix of a longer one. Unsigned arithmetic wraps by definition, and the
// upper 16 bits are used because the low bits of such a generator repeat quickly.
QString secret(int n, int length) {
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#%&*+-=?@");
    QString text;
    quint32 state = quint32(n) * 2654435761u + 12345u;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        text += alphabet[int((state >> 16) % quint32(alphabet.size()))];
    }
    return text;
}

// Days stop at 28, so every date exists in every month; years run from 2005 to 2023. For n = 30
// the result is 2016-07-03.
QString date(int n) {
    return QStringLiteral("%1-%2-%3")
        .arg(2005 + n % 19)
        .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
}

// Both groups stay four digits long: n = 300 gives 7300 and 1000 + 11100 % 9000 = 3100.
QString phone(int n) {
    return QStringLiteral("+44 20 %1 %2").arg(7000 + n % 3000).arg(1000 + (n * 37) % 9000);
}

// Never returns, so callers need no error path of their own. An account folder abandoned this way
// has no marker and is made afresh next time.
void fail(const char* what) {
    std::fprintf(stderr, "Could not make the benchmark data: %s\n", what);
    std::exit(2);
}

QList<clsAutoFillTableType> recordedSteps(int n) {
    QList<clsAutoFillTableType> steps;
    const char* const names[] = {"start", "login", "password", "submit"};
    for (qint16 position = 0; position < 4; ++position) {
        clsAutoFillTableType step;
        step.Service_Name = serviceName(n);
        step.Event_Order_Position = position;
        // Indexes into serviceFields: the login step takes field 2 (user name), the password step
        // field 3, and the start and submit steps take none (-1).
        step.Associated_Field = position == 1 ? 2 : position == 2 ? 3 : -1;
        step.Field_Name = QString::fromLatin1(names[position]);
        step.Field_ID = step.Field_Name + QString::number(n);
        step.Field_Element = position == 3 ? QStringLiteral("BUTTON") : QStringLiteral("INPUT");
        step.Field_Type = position == 2 ? QStringLiteral("PASSWORD") : QStringLiteral("TEXT");
        // Only the first step carries a value of its own, the service's login address from field
        // 1.
        step.Value_To_Set = position == 0 ? serviceFields(n)[1] : QString();
        step.Parent_Form_Name = QStringLiteral("loginForm");
        step.Parent_Form_Action = QStringLiteral("/session/new");
        step.Page_Number = 1;
        steps << step;
    }
    return steps;
}

void addFormFillerRecords() {
    if (OpenFormFillerRecordsets() != 0)
        fail("form-filler record sets");
    FormFillerRecord rec;
    for (int i = 0; i < Identities; ++i) {
        FormFillerPersonalDetails& p = rec.PersonalDetails;
        p.Personal_Record_Identifier = QStringLiteral("Identität %1").arg(i + 1);
        p.First_Name = word(i);
        p.Last_Name = QStringLiteral("Ørsted-%1").arg(i);
        p.email = QStringLiteral("person%1@example.org").arg(i);
        p.Address1 = QStringLiteral("%1 Rue de l'Église").arg(10 + i);
        p.Town = QStringLiteral("Malmö");
        p.Postcode = QStringLiteral("211 %1").arg(20 + i);
        p.Phone = phone(i);
        if (InsertPersonalRecord(rec) != 0)
            fail("identity");
    }
    for (int i = 0; i < Cards; ++i) {
        FormFillerCardDetails& c = rec.CreditCardDetails;
        c.Card_Identifier = QStringLiteral("Karte %1").arg(i + 1);
        c.Issuing_Bank = word(i + 3);
        c.Name_on_Card = QStringLiteral("J. Ørsted");
        c.Card_Number = QStringLiteral("4111 1111 1111 %1").arg(1000 + i);
        c.Expiry_Date = QStringLiteral("%1").arg(1 + i, 2, 10, QLatin1Char('0'));
        c.Expiry_Date_Year = QStringLiteral("2029");
        c.Validation_Code = QStringLiteral("%1").arg(100 + i);
        if (InsertCreditCardRecord(rec) != 0)
            fail("card");
    }
    CloseFormFillerRecordsets();
}

// The account must exist before the login, and the login must come before encryptedService, which
// encrypts with the data key. Any failed step ends the program.
void fillAccount(const QString& name, int services) {
    QString location;
    QString fileName;
    if (CreateNewUserAccount(name, AccountPassword, location, fileName, true, QStringLiteral("\\databasesV2\\")) !=
        AccountCreated)
        fail("account");
    if (!logIn(name, AccountPassword))
        fail("first login");
    for (int n = 0; n < services; ++n) {
        ServiceRecord rec = encryptedService(n);
        if (InsertServiceRecord(rec) != 0)
            fail("service");
        // Services 0, 10, 20 and so on get steps, so an account of 100 services holds 10
        // recordings of four steps each.
        if (n % ServicesPerRecording == 0 && SaveAutoLoginFields(recordedSteps(n)) != 0)
            fail("recorded steps");
    }
    addFormFillerRecords();
    logOut();
}

void makeAccounts(const QString& folder, int accounts, int services) {
    setProgramFolder(folder);
    // Goes with the change of program folder, so that no location remembered for an earlier folder
    // is used; useAccount does the same.
    gLocationCache = {};
    MakeFolder(DefaultDatabaseFolder());
    if (!CreateMasterDatabase(DefaultDatabaseFolder(), QString::fromLatin1(MasterDBFileName), MasterDBPassword) ||
        WriteDataFile(DefaultMasterDBPath(), NotDefinedLocation, NotDefinedLocation) != 0)
        fail("master database");
    // Stays open over all the accounts: logIn opens the master database only when none is open,
    // and logOut leaves it alone.
    OpenMasterDBAndLoadGlobalPrefs();
    for (int account = 0; account < accounts; ++account)
        fillAccount(accountName(account), services);
    CloseMasterDatabase();
}

// A variable that is set but empty counts as unset. The temporary folder is static so that every
// call in a run shares it; it is deleted when the program exits normally.
QString dataRoot() {
    const QString kept = qEnvironmentVariable("TARVIK_BENCH_DATA");
    if (!kept.isEmpty())
        return kept;
    static QTemporaryDir run;
    return run.path();
}

} // namespace

// The position in the list is the field number used by encryptedService, recordedSteps and the
// peer's import, so entries must not be reordered. The padded number keeps names distinct although
// the words repeat every twelve: service 14 is "Straßenbahn 00014".
QStringList serviceFields(int n) {
    const QString host = QStringLiteral("service-%1.example.com").arg(n);
    // User names repeat after 997 services: 0 and 997 share user.0.
    const QString user = QStringLiteral("user.%1@mail.example.org").arg(n % 997);
    return {
        QStringLiteral("%1 %2").arg(word(n), QString::number(n).rightJustified(5, QLatin1Char('0'))),
        QStringLiteral("https://www.%1/account/login?lang=de&return=%2").arg(host).arg(n),
        user,
        secret(n, 16),
        date(n),
        date(n + 11),
        phone(n),
        phone(n + 5),
        sentence(n, 180),
        QStringLiteral("dial%1").arg(n),
        secret(n + 1, 12),
        phone(n + 1),
        phone(n + 2),
        QStringLiteral("mail%1").arg(n),
        secret(n + 2, 14),
        QStringLiteral("imap.%1").arg(host).left(44),
        QStringLiteral("smtp.%1").arg(host).left(44),
        QStringLiteral("ftp.%1").arg(host).left(44),
        QStringLiteral("web%1").arg(n),
        secret(n + 3, 12),
        QStringLiteral("%1 MB").arg(100 + n % 900),
        QStringLiteral("news%1").arg(n),
        secret(n + 4, 12),
        QStringLiteral("main.%1@example.org").arg(n),
        QStringLiteral("https://free.example.net/~user%1").arg(n),
        QStringLiteral("Name of your first school, Größe %1?").arg(n % 50),
        sentence(n + 1, 40),
        sentence(n + 2, 160),
        QStringLiteral("first.%1@example.org").arg(n),
        QStringLiteral("second.%1@example.org").arg(n),
        secret(n + 5, 20),
        QString::number(1000 + n % 9000),
        QString::number(100000 + n % 900000),
        word(n + 5),
        date(n + 400),
    };
}

ServiceRecord encryptedService(int n) {
    ServiceRecord rec;
    const QStringList fields = serviceFields(n);
    // Reads one text per field number, so a field added to ServiceRecord needs an entry in
    // serviceFields too, or the index runs past the list.
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        SetServiceFieldEncrypted(rec, qint16(index), fields[index], ENC_BLOWFISH);
    return rec;
}

QString typedInOtherCase(const QString& name) {
    QString typed = name;
    for (QChar& c : typed) {
        // Digits and spaces come back unchanged from toUpper, and letters outside ASCII are
        // skipped: "Café Lumière 00001" becomes "cAFé lUMIèRE 00001".
        if (c.unicode() < 128)
            c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    return typed;
}

// Numbering starts at 2 after the plain name: account 1 is "bencher2".
QString accountName(int account) {
    return account == 0 ? AccountName : AccountName + QString::number(account + 1);
}

QString accountsFolder(int accounts, int services) {
    const QString folder = dataRoot() + (accounts == 1 ? QStringLiteral("/accounts-%1").arg(services)
                                                       : QStringLiteral("/accounts-%1x%2").arg(accounts).arg(services));
    const QString marker = folder + QStringLiteral("/complete");
    // Only the marker decides, so a kept folder is reused even after the data made here changes;
    // delete it to have it rebuilt. A folder without the marker is a partial one and is removed
    // whole.
    if (!QFile::exists(marker)) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::fprintf(stderr, "Making %d account(s) of %d services...\n", accounts, services);
        makeAccounts(folder, accounts, services);
        // Written last, after every account is complete; opening the file is enough to create it.
        QFile done(marker);
        if (!done.open(QIODevice::WriteOnly))
            fail("marker");
    }
    return folder;
}

QString accountFolder(int services) {
    return accountsFolder(1, services);
}

} // namespace bench
