#pragma once

#include "records/frmISPDetails.h"
#include "shell/ShellFixture.h"

#include <QStringList>
#include <functional>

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
    // Registers a password re-entry dialog that ends at once with result.
    static void answerPasswordChecks(qint32 result);
    // The entries of the service list.
    static QStringList serviceList();
};
