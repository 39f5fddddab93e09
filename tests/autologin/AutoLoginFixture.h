#pragma once

#include "records/RecordsFixture.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QString>

// alice logged in with the real password screen and the auto-login windows registered.
class AutoLoginTest : public PasswordScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds one service with its web address, user name and password and shows it on the password screen.
    static void addLoginService(const QString& name, const QString& url, const QString& user, const QString& password);
    // Stores a recording of the current service: a user-name box, a password box and a submit button of
    // the form "login" on the page at url, and the start step.
    static void storeRecording(const QString& url, qint32 status = 1);

    // The stored settings of the only service: status, browser option, fill level.
    static QList<qint32> storedSettings();
    // "name/position" of every stored step, in stored order.
    static QStringList storedSteps();
};

// The steps of a web login on a page with boxes user and pass and the button go, of the form "login".
QList<clsAutoFillTableType> webLoginSteps(const QString& service, const QString& url);
