#pragma once

#include <QString>

// The logged-in user's settings: the account name and session check hash (memory only), then the stored
// keys of the Preferences row. A new record holds the values a new account's row starts with.
struct UserPreferences {
    QString UserName;
    QString SessionHash;
    bool SAVE_PASSWORD = false;
    bool AUTOLOCKOUT = true;
    bool PREDICTIVETEXT = true;
    qint16 WINDOWS_AT_STARTUP = 0;
    qint16 PWD_WINDOW_SIZE_AT_STARTUP = 2;
    qint16 TIME_TO_LOCKOUT = 60;
    bool BUFFER_KEYS_DIS = true;
    bool HIDE_PWD_PER_RECORD = false;
    bool PWD_FOR_SHOW_PWD = false;
    bool AUTO_PWD_EN = false;
    bool AUTO_PWD_DISPLAYED = false;
    bool AUTO_PWD_LOWERCASE = true;
    bool AUTO_PWD_UPPERCASE = true;
    bool AUTO_PWD_NUMERIC = true;
    qint16 AUTO_PWD_LENGTH = 10;
    bool SYSTRAY_ICON = true;
    bool TASKBAR_PANELS = true;
    qint16 LANGUAGE = 0;
    bool CUSTOM_FIELD_NAMES = false;
    bool SAVE_SCREEN_LAYOUT_ON_EXIT = true;
    qint16 MAIN_SCREEN_X = 0;
    qint16 MAIN_SCREEN_Y = 0;
    qint16 FORMFILLER_X = 0;
    qint16 FORMFILLER_Y = 0;
    bool USE_CUSTOM_FIELDS = false;
    bool EXIT_ON_LOGOUT = false;
    QString AVAIL_SCREENS_ON_RESIZE;
    bool MOVE_MOUSE_ON_RESIZE = true;
    qint16 SYSTRAY_RQD_CLKS = 2;
    qint16 SYSTRAY_CLK_ACTION = 0;
    qint16 GO_BUTTON_ACTION = 0;
    qint16 AUTOLOGIN_DEFAULT_BWSR_OPT = 4;
    qint16 AUTOLOGIN_DEFAULT_FILL_OPT = 4;
    qint32 ALWZRD_CHECKBOXES = 0;
    qint16 LAST_PWD_RECORD_NO_ON_EXIT = 0;
    qint16 LAST_FF_RECORD_NO_ON_EXIT = 0;
    qint16 LAST_FF_CCARD_RECORD_NO_ON_EXIT = 0;
    qint16 SPARE1 = 0;
    qint16 SPARE2 = 0;
};

// Results of the loads and saves: 0 done, 4 the table has no row, 6 an error was reported.

// Copies every stored key from the row into prefs; UserName and SessionHash stay. When the load fails the
// stored keys hold the new-account values, never another account's.
qint32 LoadUserPreferences(UserPreferences& prefs);
// The 15 keys SAVE_PASSWORD to AUTO_PWD_LENGTH; unless passwordOptionsOnly also SYSTRAY_ICON to
// AUTOLOGIN_DEFAULT_FILL_OPT, SPARE1 and SPARE2.
qint32 SaveUserPreferences(const UserPreferences& prefs, bool passwordOptionsOnly);
// whichPart 0: the two auto-login defaults; 1: ALWZRD_CHECKBOXES.
qint32 SaveAutoLoginDefaults(const UserPreferences& prefs, qint16 whichPart);
// whichScreen 1: the password screen, 2: the identity, 3: the card shown last.
qint32 SaveLastRecordNumbers(qint16 whichScreen, qint16 recordNo);
// whichScreen 1: the password screen's position and layout; 2: the form filler's position.
qint32 SaveScreenCoordinates(qint16 whichScreen, qint16 x, qint16 y, qint32 windowSize);
