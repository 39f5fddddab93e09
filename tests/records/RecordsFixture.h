#pragma once

#include "records/frmISPDetails.h"
#include "records/frmInsertISP.h"
#include "shell/ShellFixture.h"

#include <QStringList>
#include <functional>

// The sub-forms the password screen's insert and edit buttons open the service editor as.
constexpr qint32 InsertForm = 0;
constexpr qint32 EditForm = 1;

// alice logged in with the real password screen; services are added through the data layer and the screen
// is loaded again to show them.
class PasswordScreenTest : public ShellTest {
protected:
    static const QString Alice;
    static const QString AlicePassword;

    void SetUp() override;

    static frmISPDetails& screen();
    // Adds services named names, each with the user name "user-" + name, the password "pw-" + name and the
    // web address "www." + name + ".example"; then loads the screen again at record position (1-based).
    static void addServices(const QStringList& names, qint16 position = 1);
    // Unloads the screen as the shell does and loads it again.
    static void reloadScreen();
    // Makes the screen the active window, as the mouse handlers require.
    static void activate();
    // Opens the service editor (InsertForm or EditForm) with a click on the screen's button and runs action on
    // it once it shows. True when the editor was still open after the action; it is then closed without questions.
    static bool withEditor(qint32 formId, const std::function<void(frmInsertISP&)>& action);
    // Registers a password re-entry dialog that ends at once with result.
    static void answerPasswordChecks(qint32 result);
    // The entries of the service list.
    static QStringList serviceList();
};
