/*
 * Checks number parsing and formatting, day-count dates, byte and text conversion, program folder
 * paths and file identity, largely by tables of inputs and expected results. Two pieces of
 * process-wide state are changed on the way. The time zone is put back by a guard object when its
 * test ends. The program folder is set by some tests, which finish by passing a null string, so
 * that later tests start from the default folder again. File identity is tried on real files in a
 * temporary directory.
 */
#include "base/DayCount.h"
#include "base/FileIdentity.h"
#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "base/TextBytes.h"
#include "base/VbText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QDateTime's own
// namespace, the global one. Milliseconds are printed so that two times differing by less than a
// second don't look equal in a failure.
void PrintTo(const QDateTime& when, std::ostream* os) {
    *os << when.toString(Qt::ISODateWithMs).toStdString();
}

TEST(Val, TakesTheLeadingNumber) {
    // Blanks inside a number are skipped, so "1 2 3" is 123, while any other stray character ends
    // it: "12,5" stops at the comma. An exponent without digits is dropped ("1e" is 1), and "0x10"
    // is 0 because hexadecimal is written &H.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},    {"42", 42},  {"  42abc", 42}, {"1 2 3", 123}, {"-7.5x", -7.5},
        {"3.25.1", 3.25}, {"1e3", 1000}, {"1e", 1},   {"&HFF", 255},   {"&O17", 15},   {".5", 0.5},
        {"+8", 8},        {"12,5", 12},  {"0x10", 0}, {"\t9", 9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The blank stands where a minus sign would go, so zero gets one too.
TEST(Str, PutsABlankBeforeNonNegativeNumbers) {
    EXPECT_EQ(Str(9997), " 9997");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(-1), "-1");
    EXPECT_EQ(Str(2.5), " 2.5");
}

TEST(Trim, RemovesOnlyBlanks) {
    // Tabs and line ends are kept, and they also shield blanks behind them: " \t a\t " loses its
    // outer blanks but keeps the one after the first tab.
    const struct {
        const char* text;
        const char* left;
        const char* both;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b  ", "a b"},
        {"\ta \n", "\ta \n", "\ta \n"},
        {" \t a\t ", "\t a\t ", "\t a\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LTrim(QString::fromUtf8(c.text)), QString::fromUtf8(c.left)) << c.text;
        EXPECT_EQ(Trim(QString::fromUtf8(c.text)), QString::fromUtf8(c.both)) << c.text;
    }
}

TEST(RoundHalfEven, RoundsHalvesToEven) {
    // Adding a half and cutting off would turn 2.5 into 3; here a tie goes to the even neighbour,
    // 2, and 1.5 goes to 2 as well. Values that are no tie go to the nearest number, on both sides
    // of zero.
    const struct {
        double in;
        qint64 out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-0.6, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(DayCount, ConvertsBothWays) {
    // Day 0 is midnight on 30 December 1899, and the fraction is the part of the day gone by.
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1970, 1, 1), QTime(0, 0))), 25569.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 30), QTime(12, 0))), 0.5);
    EXPECT_EQ(fromDayCount(25569.0), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    // Before day 0 the fraction still runs forward from midnight: -1.25 is day -1, 29 December,
    // plus a quarter day, 06:00, and not 18:00 on the 28th.
    EXPECT_EQ(fromDayCount(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // 15:48:17 has no exact binary fraction of a day, so it comes back equal only if the
    // conversion rounds.
    const QDateTime when(QDate(2026, 12, 12), QTime(15, 48, 17));
    EXPECT_EQ(fromDayCount(toDayCount(when)), when);
}

// Puts the process in a zone whose clocks go forward on the last Sunday of March and back on the last Sunday
// of October, for as long as it lives.
class DaylightSavingZone {
public:
    // Both members are read before the body overwrites TZ. The flag is needed because qgetenv
    // returns an empty array for an unset variable as well as for an empty one.
    DaylightSavingZone() : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // The C library keeps the zone it has parsed until tzset reads TZ again.
        tzset();
    }
    ~DaylightSavingZone() {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ a second time, perhaps while another zone is in use.
    DaylightSavingZone(const DaylightSavingZone&) = delete;
    DaylightSavingZone& operator=(const DaylightSavingZone&) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

TEST(DayCount, LocalTimesConvertExactlyOnEveryDayIncludingTheClockChanges) {
    const DaylightSavingZone zone;
    // If the zone had not taken effect, the loop below would meet no clock change and prove
    // nothing.
    ASSERT_TRUE(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).isDaylightTime());
    ASSERT_FALSE(QDateTime(QDate(2026, 1, 1), QTime(12, 0)).isDaylightTime());
    const struct {
        QTime time;
        double fraction;
    } times[] = {{QTime(0, 0), 0.0}, {QTime(6, 0), 0.25}, {QTime(12, 0), 0.5}, {QTime(21, 0), 0.875}};
    const QDate first(2026, 1, 1);
    const double firstDayCount = 46023.0;
    for (qint64 day = 0; day < first.daysInYear(); ++day) {
        for (const auto& t : times) {
            const QDateTime when(first.addDays(day), t.time);
            SCOPED_TRACE(when.toString(Qt::ISODate).toStdString());
            // A day count follows the clock on the wall, not elapsed time: counting real hours
            // from 1 January would put every summer time an hour, 1/24, too low.
            EXPECT_DOUBLE_EQ(toDayCount(when), firstDayCount + day + t.fraction);
            EXPECT_EQ(fromDayCount(firstDayCount + day + t.fraction), when);
        }
    }
    // 29 March is 87 days after 1 January, so this is 46110. The clocks jump from 02:00 to 03:00
    // that night, so 02:30 doesn't exist and is moved on to 03:30.
    const double springForward = firstDayCount + QDate(2026, 1, 1).daysTo(QDate(2026, 3, 29));
    EXPECT_EQ(fromDayCount(springForward + 2.5 / 24), QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
}

TEST(DayCount, ATimeThatRoundsUpToMidnightIsTheNextDay) {
    // 1e-10 of a day is under ten microseconds, so the time rounds to 24:00, which must carry into
    // the date. The next case does the same from a negative count, day -1 carrying into day 0.
    EXPECT_EQ(fromDayCount(25569.0 - 1e-10), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fromDayCount(-1.0 - 0.9999999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(DayCount, StampsDayMonthYearThenTime) {
    EXPECT_EQ(dateStamp(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))), "070326-090504");
}

TEST(TextBytes, CipherTextIsItsOwnInverseOverAllBytes) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = bytesToCipherText(all);
    ASSERT_EQ(text.size(), 256);
    // A zero byte must not end the text, and byte 255 must not be sign-extended to 65535 where
    // char is signed.
    EXPECT_EQ(text.at(0).unicode(), 0);
    EXPECT_EQ(text.at(255).unicode(), 255);
    EXPECT_EQ(cipherTextToBytes(text), all);
}

TEST(TextBytes, PlainTextKeepsEveryCharacter) {
    // Umlauts and Cyrillic together rule out a conversion through Latin-1, which has no Cyrillic
    // letters.
    const QString text = QString::fromUtf8("Grüße, пароль");
    EXPECT_EQ(bytesToPlainText(plainTextToBytes(text)), text);
    EXPECT_EQ(plainTextToBytes("abc"), QByteArray("abc"));
}

TEST(ProgramFolder, StoredLocationsBecomeLocalPaths) {
    EXPECT_EQ(toLocalPath("/data\\databasesV2\\TVKV200bob.eud"), "/data/databasesV2/TVKV200bob.eud");
    EXPECT_EQ(toLocalPath("/data/x\\\\y"), "/data/x/y");
    setProgramFolder("/tmp/somewhere/");
    EXPECT_EQ(programFolder(), "/tmp/somewhere");
    setProgramFolder(QString());
    EXPECT_TRUE(programFolder().endsWith("/Tarvik"));
}

TEST(PathDisplay, LocationsShowInTheDesktopsFormAndAreTakenBackInEither) {
    const QString home = QDir::homePath();
    setProgramFolder(home + QStringLiteral("/.local/share/Tarvik"));
    struct Case {
        QString location;
        QString shown;
    };
    // The "-other" case begins with the home folder's name without lying inside it, so it must not
    // be shortened to "~". Dots are resolved, but a separator at the end is kept.
    const Case cases[] = {
        {programFolder() + QStringLiteral("\\DBV2Backup\\"), QStringLiteral("~/.local/share/Tarvik/DBV2Backup/")},
        {home + QStringLiteral("/backups\\2026"), QStringLiteral("~/backups/2026")},
        {home, QStringLiteral("~")},
        {QStringLiteral("/srv/tarvik\\data.mdb"), QStringLiteral("/srv/tarvik/data.mdb")},
        {home + QStringLiteral("-other/x"), home + QStringLiteral("-other/x")},
        {programFolder() + QStringLiteral("/databasesV2/.\\"), QStringLiteral("~/.local/share/Tarvik/databasesV2/")},
        {home + QStringLiteral("/a/../b/./c"), QStringLiteral("~/b/c")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayPath(c.location), c.shown) << c.location.toStdString();
        // What the box shows leads to the same place as what is stored.
        EXPECT_EQ(QDir::cleanPath(toLocalPath(c.shown)), QDir::cleanPath(toLocalPath(c.location)))
            << c.location.toStdString();
    }
    EXPECT_EQ(toLocalPath(QStringLiteral("~\\DBV2Backup\\")), home + QStringLiteral("/DBV2Backup/"));
    setProgramFolder(QString());
}

TEST(PathDisplay, AShownLocationLeftAsItWasKeepsItsStoredForm) {
    // The backslashes would be lost if the shown text were stored back, so text equal to what is
    // shown for the stored value returns that value unchanged. Edited text is returned as typed,
    // "~" included.
    const QString stored = QDir::homePath() + QStringLiteral("\\DBV2Backup\\");
    EXPECT_EQ(LocationFromBox(DisplayPath(stored), stored), stored);
    EXPECT_EQ(LocationFromBox(QStringLiteral("~/elsewhere"), stored), QStringLiteral("~/elsewhere"));
    EXPECT_EQ(LocationFromBox(QStringLiteral("/tmp"), QString()), QStringLiteral("/tmp"));
}

TEST(IsSameFile, KnowsAFileByItsIdentityNotItsSpelling) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.db"));
    const QString link = dir.filePath(QStringLiteral("hard-link.db"));
    const QString other = dir.filePath(QStringLiteral("b.db"));
    // Both files stay empty, so comparing contents could not tell them apart.
    for (const QString& path : {file, other}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A hard link gives one file two names of equal standing, with no link for path resolution to
    // follow.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_TRUE(isSameFile(file, dir.path() + QStringLiteral("/./a.db")));
    EXPECT_TRUE(isSameFile(file, link));
    EXPECT_FALSE(isSameFile(file, other));
    EXPECT_FALSE(isSameFile(file, dir.filePath(QStringLiteral("missing.db"))));
}
