/*
 * Checks which columns of the Preferences row each save function writes, and what a load returns
 * from a good, a damaged or a missing row. The tests take a snapshot of the row by column name,
 * call one function and compare a second snapshot, so a column written by mistake shows up as
 * clearly as one left out. Expected message boxes are queued on the scripted desktop before the
 * call that raises them. The values come from one record that differs from a new account's
 * everywhere, since a save that stores an equal value would not be seen.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"

#include <QMap>
#include <QSet>
#include <functional>

namespace {

// A record in which every stored key differs from a new account's value.
UserPreferences allChanged() {
    // Some of these numbers are repeated as plain arguments in the save cases below, such as 101
    // and 102 for the main screen and 7, 8 and 9 for the last records. When one is changed here,
    // it must still differ from the new account's value.
    UserPreferences p;
    p.SAVE_PASSWORD = true;
    p.AUTOLOCKOUT = false;
    p.PREDICTIVETEXT = false;
    p.WINDOWS_AT_STARTUP = 2;
    p.PWD_WINDOW_SIZE_AT_STARTUP = 4;
    p.TIME_TO_LOCKOUT = 5;
    p.BUFFER_KEYS_DIS = false;
    p.HIDE_PWD_PER_RECORD = true;
    p.PWD_FOR_SHOW_PWD = true;
    p.AUTO_PWD_EN = true;
    p.AUTO_PWD_DISPLAYED = true;
    p.AUTO_PWD_LOWERCASE = false;
    p.AUTO_PWD_UPPERCASE = false;
    p.AUTO_PWD_NUMERIC = false;
    p.AUTO_PWD_LENGTH = 15;
    p.SYSTRAY_ICON = false;
    p.TASKBAR_PANELS = false;
    p.LANGUAGE = 3;
    p.CUSTOM_FIELD_NAMES = true;
    p.SAVE_SCREEN_LAYOUT_ON_EXIT = false;
    p.MAIN_SCREEN_X = 101;
    p.MAIN_SCREEN_Y = 102;
    p.FORMFILLER_X = 103;
    p.FORMFILLER_Y = 104;
    p.USE_CUSTOM_FIELDS = true;
    p.EXIT_ON_LOGOUT = true;
    p.AVAIL_SCREENS_ON_RESIZE = QStringLiteral("0,2,4");
    p.MOVE_MOUSE_ON_RESIZE = false;
    p.SYSTRAY_RQD_CLKS = 1;
    p.SYSTRAY_CLK_ACTION = 3;
    p.GO_BUTTON_ACTION = 1;
    p.AUTOLOGIN_DEFAULT_BWSR_OPT = 8;
    p.AUTOLOGIN_DEFAULT_FILL_OPT = 2;
    // This gives 32771, just above 32767, the largest signed 16-bit number. A round trip through a
    // signed 16-bit value would not bring it back.
    p.ALWZRD_CHECKBOXES = 32768 + 3;
    // Neither mode of SaveUserPreferences writes these three or ALWZRD_CHECKBOXES. They have save
    // calls of their own, so they are missing from both key lists below.
    p.LAST_PWD_RECORD_NO_ON_EXIT = 7;
    p.LAST_FF_RECORD_NO_ON_EXIT = 8;
    p.LAST_FF_CCARD_RECORD_NO_ON_EXIT = 9;
    p.SPARE1 = 11;
    p.SPARE2 = 12;
    return p;
}

// Both modes of SaveUserPreferences write these keys, and the password options mode writes nothing
// else.
const QStringList PasswordOptionKeys = {"SAVE_PASSWORD",
                                        "AUTOLOCKOUT",
                                        "PREDICTIVETEXT",
                                        "WINDOWS_AT_STARTUP",
                                        "PWD_WINDOW_SIZE_AT_STARTUP",
                                        "TIME_TO_LOCKOUT",
                                        "BUFFER_KEYS_DIS",
                                        "HIDE_PWD_PER_RECORD",
                                        "PWD_FOR_SHOW_PWD",
                                        "AUTO_PWD_EN",
                                        "AUTO_PWD_DISPLAYED",
                                        "AUTO_PWD_LOWERCASE",
                                        "AUTO_PWD_UPPERCASE",
                                        "AUTO_PWD_NUMERIC",
                                        "AUTO_PWD_LENGTH"};

// The full mode writes these in addition to PasswordOptionKeys. A key must stand in one list only,
// or the split between the two modes is no longer checked.
const QStringList FullOnlyKeys = {"SYSTRAY_ICON",
                                  "TASKBAR_PANELS",
                                  "LANGUAGE",
                                  "CUSTOM_FIELD_NAMES",
                                  "SAVE_SCREEN_LAYOUT_ON_EXIT",
                                  "MAIN_SCREEN_X",
                                  "MAIN_SCREEN_Y",
                                  "FORMFILLER_X",
                                  "FORMFILLER_Y",
                                  "USE_CUSTOM_FIELDS",
                                  "EXIT_ON_LOGOUT",
                                  "AVAIL_SCREENS_ON_RESIZE",
                                  "MOVE_MOUSE_ON_RESIZE",
                                  "SYSTRAY_RQD_CLKS",
                                  "SYSTRAY_CLK_ACTION",
                                  "GO_BUTTON_ACTION",
                                  "AUTOLOGIN_DEFAULT_BWSR_OPT",
                                  "AUTOLOGIN_DEFAULT_FILL_OPT",
                                  "SPARE1",
                                  "SPARE2"};

class UserPreferencesTest : public UserDbTest {
protected:
    // Reads the row the recordset stands on after opening, so the table must have one. The values
    // are keyed by column name, which lets changed() report names and restoreRow() write them
    // back.
    QMap<QString, jet::Value> row() const {
        QMap<QString, jet::Value> values;
        auto rs = gUserDB->OpenRecordset(QStringLiteral("Preferences"));
        for (int i = 0; i < rs->FieldCount(); ++i)
            values.insert(rs->FieldName(i), rs->Field(i));
        return values;
    }

    // Writes back the whole snapshot, not just the changed columns, so the row is as it was
    // whatever the case did to it.
    void restoreRow(const QMap<QString, jet::Value>& values) const {
        auto rs = gUserDB->OpenRecordset(QStringLiteral("Preferences"));
        rs->Edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs->SetField(it.key(), it.value());
        rs->Update();
    }

    // The columns whose stored value differs from before.
    static QSet<QString> changed(const QMap<QString, jet::Value>& before, const QMap<QString, jet::Value>& after) {
        // Only the names in before are looked up. Both snapshots come from the same table, so they
        // hold the same columns.
        QSet<QString> names;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!(after.value(it.key()) == it.value()))
                names.insert(it.key());
        }
        return names;
    }
};

// One save call with the columns it may touch. A null box means that no message is expected, and
// the scripted desktop then fails the test if one appears.
struct SaveCase {
    const char* name;
    std::function<qint32(const UserPreferences&)> save;
    QStringList columns;
    const char* box;
};

TEST_F(UserPreferencesTest, EachSaveWritesExactlyTheColumnsItsModeNames) {
    // A selector that the function does not know still returns 0 and writes nothing. Of the three
    // such cases, only the one for the auto-login defaults shows a box.
    const SaveCase cases[] = {
        {"password options", [](auto& p) { return SaveUserPreferences(p, true); }, PasswordOptionKeys, nullptr},
        {"full", [](auto& p) { return SaveUserPreferences(p, false); }, PasswordOptionKeys + FullOnlyKeys, nullptr},
        {"auto-login defaults",
         [](auto& p) { return SaveAutoLoginDefaults(p, 0); },
         {"AUTOLOGIN_DEFAULT_BWSR_OPT", "AUTOLOGIN_DEFAULT_FILL_OPT"},
         nullptr},
        {"wizard boxes", [](auto& p) { return SaveAutoLoginDefaults(p, 1); }, {"ALWZRD_CHECKBOXES"}, nullptr},
        {"unknown part",
         [](auto& p) { return SaveAutoLoginDefaults(p, 2); },
         {},
         "Unspecified Preferenec Save Option. Nothing changed."},
        {"last service", [](auto&) { return SaveLastRecordNumbers(1, 7); }, {"LAST_PWD_RECORD_NO_ON_EXIT"}, nullptr},
        {"last identity", [](auto&) { return SaveLastRecordNumbers(2, 8); }, {"LAST_FF_RECORD_NO_ON_EXIT"}, nullptr},
        {"last card", [](auto&) { return SaveLastRecordNumbers(3, 9); }, {"LAST_FF_CCARD_RECORD_NO_ON_EXIT"}, nullptr},
        {"unknown screen", [](auto&) { return SaveLastRecordNumbers(4, 9); }, {}, nullptr},
        {"password screen",
         [](auto&) { return SaveScreenCoordinates(1, 101, 102, 4); },
         {"PWD_WINDOW_SIZE_AT_STARTUP", "MAIN_SCREEN_X", "MAIN_SCREEN_Y"},
         nullptr},
        {"form filler",
         [](auto&) { return SaveScreenCoordinates(2, 103, 104, 4); },
         {"FORMFILLER_X", "FORMFILLER_Y"},
         nullptr},
        {"unknown window", [](auto&) { return SaveScreenCoordinates(3, 1, 1, 1); }, {}, nullptr},
    };
    const UserPreferences changedPrefs = allChanged();
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = row();
        // The answer has to be waiting before the save runs, because the box comes up inside the
        // call.
        if (c.box)
            desktop.answerNextBox(mb::OK, QString::fromLatin1(c.box));
        EXPECT_EQ(c.save(changedPrefs), 0);
        const auto after = row();
        // The sets must be equal, so both a missing column and an extra one fail. The form filler
        // case shows why this matters: it passes 4 as the window size too, yet
        // PWD_WINDOW_SIZE_AT_STARTUP must stay as it was.
        EXPECT_EQ(changed(before, after), QSet<QString>(c.columns.begin(), c.columns.end()));
        // Without this, a later case would find its values already stored. After "password
        // options", for example, the full save would seem to change only the keys of FullOnlyKeys.
        restoreRow(before);
    }
}

TEST_F(UserPreferencesTest, SavedValuesLoadBackAsTheyWereAndTheSessionStays) {
    const UserPreferences saved = allChanged();
    // Three calls are needed, because the full save leaves out the wizard boxes and the last
    // record numbers.
    ASSERT_EQ(SaveUserPreferences(saved, false), 0);
    ASSERT_EQ(SaveAutoLoginDefaults(saved, 1), 0);
    ASSERT_EQ(SaveLastRecordNumbers(3, saved.LAST_FF_CCARD_RECORD_NO_ON_EXIT), 0);
    UserPreferences loaded;
    // These two belong to the session and are not read from the row, so the load must leave them
    // alone while it replaces the stored preferences.
    loaded.UserName = QStringLiteral("ann");
    loaded.SessionHash = QStringLiteral("hash");
    ASSERT_EQ(LoadUserPreferences(loaded), 0);
    EXPECT_EQ(loaded.UserName, QStringLiteral("ann"));
    EXPECT_EQ(loaded.SessionHash, QStringLiteral("hash"));
    EXPECT_EQ(loaded.AUTO_PWD_LENGTH, 15);
    EXPECT_EQ(loaded.SYSTRAY_RQD_CLKS, 1);
    EXPECT_EQ(loaded.MAIN_SCREEN_Y, 102);
    EXPECT_TRUE(loaded.EXIT_ON_LOGOUT);
    EXPECT_EQ(loaded.SAVE_PASSWORD, true);
    EXPECT_EQ(loaded.AUTOLOCKOUT, false);
    EXPECT_EQ(loaded.TIME_TO_LOCKOUT, 5);
    EXPECT_EQ(loaded.AVAIL_SCREENS_ON_RESIZE, QStringLiteral("0,2,4"));
    EXPECT_EQ(loaded.AUTOLOGIN_DEFAULT_FILL_OPT, 2);
    EXPECT_EQ(loaded.ALWZRD_CHECKBOXES, 32771);
    EXPECT_EQ(loaded.SPARE2, 12);
    EXPECT_EQ(loaded.LAST_FF_CCARD_RECORD_NO_ON_EXIT, 9);
    // The saved record holds 7 here, but only the card number was written with
    // SaveLastRecordNumbers. The column therefore still has the new account's 0, which shows that
    // the full save did not touch it.
    EXPECT_EQ(loaded.LAST_PWD_RECORD_NO_ON_EXIT, 0);
}

TEST_F(UserPreferencesTest, FailedLoadsLeaveTheNewAccountValuesNeverThePreviousOnes) {
    const struct {
        const char* name;
        const char* damage;
        const char* box;
        qint32 result;
    } cases[] = {
        // In this order: the second case takes the row away.
        {"null", "UPDATE Preferences SET HIDE_PWD_PER_RECORD = NULL, TIME_TO_LOCKOUT = 9",
         "Error Loading User Preferneces.", 6},
        {"no row", "DELETE FROM Preferences", "Error - No preferences found. 23463.", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute(QString::fromLatin1(c.damage));
        // The record starts with values unlike the defaults. A load that merely gave up would
        // leave 5, true and 8 in the fields checked below, where 60, false and 0 are expected.
        UserPreferences prefs = allChanged();
        prefs.UserName = QStringLiteral("ann");
        desktop.answerNextBox(mb::OK, QString::fromLatin1(c.box));
        EXPECT_EQ(LoadUserPreferences(prefs), c.result);
        EXPECT_EQ(prefs.UserName, QStringLiteral("ann"));
        EXPECT_EQ(prefs.TIME_TO_LOCKOUT, 60);
        EXPECT_FALSE(prefs.HIDE_PWD_PER_RECORD);
        EXPECT_EQ(prefs.LAST_FF_RECORD_NO_ON_EXIT, 0);
    }
}

TEST_F(UserPreferencesTest, SavesWithoutARowSaySoAndWriteNothing) {
    execute(QStringLiteral("DELETE FROM Preferences"));
    // Each failing save shows its own box, so one answer is queued before each call.
    desktop.answerNextBox(mb::OK, QStringLiteral("Error - 23463."));
    EXPECT_EQ(SaveUserPreferences(allChanged(), false), 4);
    desktop.answerNextBox(mb::OK, QStringLiteral("Error - 23463."));
    EXPECT_EQ(SaveLastRecordNumbers(1, 3), 4);
    // The column has no entries at all, so neither save added a row to replace the missing one.
    EXPECT_TRUE(column(QStringLiteral("Preferences"), QStringLiteral("SPARE1")).isEmpty());
}

TEST_F(UserPreferencesTest, AValueTheColumnCannotHoldWritesNothing) {
    const auto before = row();
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Saving coordinates."));
    // 70000 does not fit into 16 bits, while 5 and 6 would. The comparison below covers the whole
    // row, so the two coordinates must not be stored either when the third value fails.
    EXPECT_EQ(SaveScreenCoordinates(1, 5, 6, 70000), 6);
    EXPECT_TRUE(changed(before, row()).isEmpty());
}

} // namespace
