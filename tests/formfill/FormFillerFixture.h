#pragma once

#include "formfill/frmAutoFiller.h"
#include "shell/ShellFixture.h"
#include "userdb/FormFillerRecord.h"

#include <QStringList>

// alice logged in with the real form filler; identities and cards are added through the data layer and the
// window is loaded again to show them.
class FormFillerTest : public ShellTest {
protected:
    static const QString Alice;
    static const QString AlicePassword;

    void SetUp() override;

    static frmAutoFiller& window();
    // Identity n: identifier "id<n>", first name "First<n>", middle initial "M", last name "Last<n>", e-mail
    // "e<n>@example.org" and the comment "c<n>".
    static FormFillerRecord numberedIdentity(int n);
    // Card n: identifier "card<n>" and the card number "4000-<n>".
    static FormFillerRecord numberedCard(int n);
    // Identities id1 to idN; then the window is loaded again on identity position.
    static void addIdentities(int count, qint16 position = 1);
    // Cards card1 to cardN; then the window is loaded again on card position.
    static void addCards(int count, qint16 position = 1);
    // Unloads the window as the shell does and loads it again.
    static void reloadWindow();
    // Makes the window the active one, as the mouse handlers require.
    static void activate();
    // The stored identifiers of each kind, in row order.
    static QStringList storedIdentities();
    static QStringList storedCards();
};
