#pragma once

#include "platform/desktop/MsgBox.h"
#include "shell/MainWindows.h"
#include "shell/frmLogin.h"
#include "storage/GlobalPrefsRecord.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"
#include "userdb/UserPreferences.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

class frmPwdChange;

// A program folder with its data file and an empty master database, the shell's windows registered, and a
// scripted user who fails the test on any box nobody expected. Every session global starts afresh.
class ShellTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Creates an account as the account window does, without its boxes.
    void createAccount(const QString& name, const QString& password);
    // Changes stored preferences of an account before anyone logs in.
    void storePreferences(const QString& name, const QString& password,
                          const std::function<void(UserPreferences&)>& change);
    // Changes the stored installation-wide preferences before the start-up.
    void storeGlobalPrefs(const std::function<void(GlobalPrefsRecord&)>& change);
    // Makes the machine one the program has never run on: no data file, no master database, and the
    // first-use marker in place.
    void makeFirstUse();
    // Runs the start-up of the login window.
    frmLogin& startUp();
    // Logs in through the login window; the login must succeed.
    void logIn(const QString& name, const QString& password);
    // The session a main window's close meets: the tray icon shown (with its preference) or removed, the other
    // main window loaded or unloaded, a log-out under way or not, and the log-out preference.
    void prepareMainWindowClose(bool tray, MainWindowId otherWindow, bool otherLoaded, bool loggingOut,
                                bool exitOnLogOut);
    // Unloads a main window as the shell does, runs what that queued, and loads it again.
    static void reloadMainWindow(MainWindowId id);
    // Makes window the active one, as the mouse handlers require.
    static void activateWindow(QWidget& window);
    // Runs what the event loop has queued: posted calls, zero-time timers, deferred deletes.
    static void settle();

    // The account's database file.
    QString databaseFile(const QString& name) const;
    // How many pages the account's database file holds.
    qint64 databasePageCount(const QString& name) const;
    // Flips one bit in a page (1-based) of the account's database file, as a failing disk does.
    void damageDatabasePage(const QString& name, qint64 page) const;
    // Logs in through the login window as a person does: a click into the name box, the name typed, Tab to the
    // password, the password typed and Enter.
    static void logInThroughTheWindow(const QString& name, const QString& password);
    // Types a change of password into the password change window as a person does: a click into the old password,
    // then the old, the new and the new again, Tab between them, up to the Enter that confirms it.
    static void typePasswordChange(frmPwdChange& window, const QString& oldPassword, const QString& newPassword);
    // Logs out as far as the account's file goes: the main windows unloaded and its database closed.
    static void closeSession();

    // Services put into the logged-in account through the record access code; each gets a user name and a
    // password of its own.
    static void addSessionServices(const QStringList& names);
    // Every service of the logged-in account as "name user password", decrypted under the session's key, sorted.
    static QStringList sessionServices();
    // What sessionServices gives for the services added with these names.
    static QStringList expectedSessionServices(const QStringList& names);

    TempProgramFolder folder;
    ScriptedDesktop user;
};

// The same, with alice logged in (password "Wonder-1") through the login window.
class LoggedInTest : public ShellTest {
protected:
    static const QString Alice;
    static const QString AlicePassword;

    void SetUp() override;

    // A plain modal window registered under formId, titled title.
    static void registerTestWindow(qint32 formId, const QString& title);
    // The visible sub-window of formId, or null.
    static QWidget* shownSubForm(qint32 formId);
};

// Runs action on the next pass of the event loop, typically from inside the modal loop the next call opens.
void whenModal(std::function<void()> action);

// Fills the account window the next call opens modally with the name and the password twice, and presses Create.
void whenModalCreateAccount(const QString& name, const QString& password);

// The top-level window of that title that is visible, or null.
QWidget* visibleWindowTitled(const QString& title);
