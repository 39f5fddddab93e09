/*
 * Loads and stores the user's settings, which live in the single row of the Preferences table. One
 * table of column mappings drives most of the work: the loader reads all of it, while the savers
 * write slices of it or name their columns directly. Every saver passes through savePreferences,
 * which opens the row, runs the saver's own assignments between Edit and Update, and turns the
 * outcome into a code: 0 stored, 4 no usable row, 6 engine error. The slices are cut by position,
 * so the order of the mappings matters.
 */
#include "userdb/UserPreferences.h"

#include "platform/desktop/MsgBox.h"
#include "storage/MappedColumns.h"
#include "storage/basErrorReporting.h"
#include "userdb/SingleRowTable.h"

#include <functional>

namespace {

using Column = MappedColumn<UserPreferences>;

// The stored keys in member order.
const Column Columns[] = {
    MAPPED_COLUMN(UserPreferences, SAVE_PASSWORD),
    MAPPED_COLUMN(UserPreferences, AUTOLOCKOUT),
    MAPPED_COLUMN(UserPreferences, PREDICTIVETEXT),
    MAPPED_COLUMN(UserPreferences, WINDOWS_AT_STARTUP),
    MAPPED_COLUMN(UserPreferences, PWD_WINDOW_SIZE_AT_STARTUP),
    MAPPED_COLUMN(UserPreferences, TIME_TO_LOCKOUT),
    MAPPED_COLUMN(UserPreferences, BUFFER_KEYS_DIS),
    MAPPED_COLUMN(UserPreferences, HIDE_PWD_PER_RECORD),
    MAPPED_COLUMN(UserPreferences, PWD_FOR_SHOW_PWD),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_EN),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_DISPLAYED),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_LOWERCASE),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_UPPERCASE),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_NUMERIC),
    MAPPED_COLUMN(UserPreferences, AUTO_PWD_LENGTH),
    MAPPED_COLUMN(UserPreferences, SYSTRAY_ICON),
    MAPPED_COLUMN(UserPreferences, TASKBAR_PANELS),
    MAPPED_COLUMN(UserPreferences, LANGUAGE),
    MAPPED_COLUMN(UserPreferences, CUSTOM_FIELD_NAMES),
    MAPPED_COLUMN(UserPreferences, SAVE_SCREEN_LAYOUT_ON_EXIT),
    MAPPED_COLUMN(UserPreferences, MAIN_SCREEN_X),
    MAPPED_COLUMN(UserPreferences, MAIN_SCREEN_Y),
    MAPPED_COLUMN(UserPreferences, FORMFILLER_X),
    MAPPED_COLUMN(UserPreferences, FORMFILLER_Y),
    MAPPED_COLUMN(UserPreferences, USE_CUSTOM_FIELDS),
    MAPPED_COLUMN(UserPreferences, EXIT_ON_LOGOUT),
    MAPPED_COLUMN(UserPreferences, AVAIL_SCREENS_ON_RESIZE),
    MAPPED_COLUMN(UserPreferences, MOVE_MOUSE_ON_RESIZE),
    MAPPED_COLUMN(UserPreferences, SYSTRAY_RQD_CLKS),
    MAPPED_COLUMN(UserPreferences, SYSTRAY_CLK_ACTION),
    MAPPED_COLUMN(UserPreferences, GO_BUTTON_ACTION),
    MAPPED_COLUMN(UserPreferences, AUTOLOGIN_DEFAULT_BWSR_OPT),
    MAPPED_COLUMN(UserPreferences, AUTOLOGIN_DEFAULT_FILL_OPT),
    MAPPED_COLUMN(UserPreferences, ALWZRD_CHECKBOXES),
    MAPPED_COLUMN(UserPreferences, LAST_PWD_RECORD_NO_ON_EXIT),
    MAPPED_COLUMN(UserPreferences, LAST_FF_RECORD_NO_ON_EXIT),
    MAPPED_COLUMN(UserPreferences, LAST_FF_CCARD_RECORD_NO_ON_EXIT),
    MAPPED_COLUMN(UserPreferences, SPARE1),
    MAPPED_COLUMN(UserPreferences, SPARE2),
};

// The slices below count from 0 in the order of Columns. A mapping inserted or moved there shifts
// every later slice, so the offsets must change with it.
const std::span<const Column> AllColumns(Columns);
// SAVE_PASSWORD to AUTO_PWD_LENGTH.
const std::span<const Column> PasswordOptionColumns = AllColumns.subspan(0, 15);
// SYSTRAY_ICON to AUTOLOGIN_DEFAULT_FILL_OPT.
const std::span<const Column> DisplayColumns = AllColumns.subspan(15, 18);
// Indexes 31 and 32, which are also the last two of DisplayColumns (15 to 32); a full save of the
// preferences therefore writes them too.
const std::span<const Column> AutoLoginDefaultColumns = AllColumns.subspan(31, 2);
const Column& WizardColumn = AllColumns[33];
// Indexes 34 to 36, in the order of the screen numbers 1 to 3 that SaveLastRecordNumbers takes.
const std::span<const Column> LastRecordColumns = AllColumns.subspan(34, 3);
const std::span<const Column> SpareColumns = AllColumns.subspan(37, 2);

// A record with the new-account values and the same name and session hash.
UserPreferences defaultsKeepingSession(const UserPreferences& prefs) {
    // Everything not copied below keeps the initial value that UserPreferences gives it.
    UserPreferences fresh;
    fresh.UserName = prefs.UserName;
    fresh.SessionHash = prefs.SessionHash;
    return fresh;
}

std::unique_ptr<jet::Recordset> openPreferencesRow(const QString& emptyText) {
    return openSingleRow(QStringLiteral("Preferences"), emptyText);
}

// Opens the row, lets assign set its columns, and stores it; nothing reaches the row on a failure.
qint32 savePreferences(const char* failureText, const std::function<void(jet::Recordset&)>& assign) {
    try {
        auto rs = openPreferencesRow(QStringLiteral("Error - 23463."));
        // Null covers both a missing and an unreadable row; openSingleRow has already told the
        // user, so no second message is shown here.
        if (!rs)
            return 4;
        rs->Edit();
        // Runs inside the open edit, so assign must only set columns and leave Update to this
        // function. An exception from it skips Update and ends in the handler below.
        assign(*rs);
        rs->Update();
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QString::fromLatin1(failureText), 9997, e, mb::Critical);
        return 6;
    }
}

} // namespace

qint32 LoadUserPreferences(UserPreferences& prefs) {
    // The row is read into this copy, so a read that fails halfway never leaves prefs with a mix
    // of stored and old values.
    UserPreferences loaded = defaultsKeepingSession(prefs);
    try {
        auto rs = openPreferencesRow(QStringLiteral("Error - No preferences found. 23463."));
        if (!rs) {
            prefs = loaded;
            return 4;
        }
        readColumns(*rs, AllColumns, loaded);
        prefs = loaded;
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Loading User Preferneces."), 9997, e, mb::Critical);
        // Still has the caller's name and hash to keep, because prefs is assigned only after the
        // whole row was read.
        prefs = defaultsKeepingSession(prefs);
        return 6;
    }
}

qint32 SaveUserPreferences(const UserPreferences& prefs, bool passwordOptionsOnly) {
    return savePreferences("Error Loading up Preferences!", [&](jet::Recordset& rs) {
        writeColumns(rs, PasswordOptionColumns, prefs);
        // Leaves only the lambda: savePreferences still calls Update, which stores the 15 password
        // options.
        if (passwordOptionsOnly)
            return;
        writeColumns(rs, DisplayColumns, prefs);
        // A full save writes indexes 0 to 32, 37 and 38. The wizard column (33) and the last
        // record numbers (34 to 36) are left as stored, since they have savers of their own.
        writeColumns(rs, SpareColumns, prefs);
    });
}

qint32 SaveAutoLoginDefaults(const UserPreferences& prefs, qint16 whichPart) {
    return savePreferences("Error Saving Autofill Defaults!", [&](jet::Recordset& rs) {
        // Part 0 stores the two auto-login defaults and part 1 the wizard column, each without
        // touching the other.
        if (whichPart == 0)
            writeColumns(rs, AutoLoginDefaultColumns, prefs);
        else if (whichPart == 1)
            writeColumn(rs, WizardColumn, prefs);
        else
            MsgBox(QStringLiteral("Unspecified Preferenec Save Option. Nothing changed."), mb::Critical);
    });
}

qint32 SaveLastRecordNumbers(qint16 whichScreen, qint16 recordNo) {
    return savePreferences("Error Saving coordinates.", [&](jet::Recordset& rs) {
        // The check keeps the index within the three columns: screen 1 gives LastRecordColumns[0],
        // LAST_PWD_RECORD_NO_ON_EXIT, and screen 3 gives LAST_FF_CCARD_RECORD_NO_ON_EXIT. Another
        // number sets no column.
        if (whichScreen >= 1 && whichScreen <= 3)
            rs.SetField(QString::fromLatin1(LastRecordColumns[whichScreen - 1].name), recordNo);
    });
}

qint32 SaveScreenCoordinates(qint16 whichScreen, qint16 x, qint16 y, qint32 windowSize) {
    return savePreferences("Error Saving coordinates.", [&](jet::Recordset& rs) {
        // windowSize is stored for screen 1 only. These columns also belong to the slices
        // SaveUserPreferences writes, so a later full save replaces them with whatever its prefs
        // holds.
        if (whichScreen == 1) {
            rs.SetField(QStringLiteral("PWD_WINDOW_SIZE_AT_STARTUP"), qint64(windowSize));
            rs.SetField(QStringLiteral("MAIN_SCREEN_X"), x);
            rs.SetField(QStringLiteral("MAIN_SCREEN_Y"), y);
        } else if (whichScreen == 2) {
            rs.SetField(QStringLiteral("FORMFILLER_X"), x);
            rs.SetField(QStringLiteral("FORMFILLER_Y"), y);
        }
    });
}
