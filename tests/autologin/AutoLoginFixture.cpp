/*
 * Prepares login services and recorded web-login steps for the auto-login tests, and reads back
 * what the user database holds. A test first adds a service, which reloads the password screen,
 * then stores a recording for it. That recording takes its service from the global
 * gCurrentServiceRecord, so a service has to be current by then. The readers query the tables
 * directly, so they show what was stored and not what the globals hold.
 */
#include "AutoLoginFixture.h"

#include "autologin/AutoLoginForms.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

void AutoLoginTest::SetUp() {
    PasswordScreenTest::SetUp();
    RegisterAutoLoginForms();
}

void AutoLoginTest::TearDown() {
    PasswordScreenTest::TearDown();
    // Cleared after each test, so that a source set during one does not carry over into the next.
    SetShownFieldTextSource(nullptr);
}

void AutoLoginTest::addLoginService(const QString& name, const QString& url, const QString& user,
                                    const QString& password) {
    screen();
    ServiceRecord rec;
    // Gives every field an encrypted empty value first; the four real values must come after this
    // loop, which would otherwise blank them.
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        SetServiceFieldEncrypted(rec, qint16(index), QString(), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 0, name, ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 1, url, ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 2, user, ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 3, password, ENC_BLOWFISH);
    ASSERT_EQ(InsertServiceRecord(rec), 0);
    reloadScreen();
}

QList<clsAutoFillTableType> webLoginSteps(const QString& service, const QString& url) {
    QList<clsAutoFillTableType> steps;
    const struct {
        const char* name;
        const char* type;
        // Index into the service's fields as addLoginService fills them: 2 is the user name, 3 the
        // password; the button has -1, as it takes no field.
        qint16 field;
        const char* value;
    } elements[] = {{"user", "text", 2, ""}, {"pass", "password", 3, ""}, {"go", "submit", -1, "Log in"}};
    qint16 position = 1;
    for (const auto& e : elements) {
        clsAutoFillTableType step;
        step.Service_Name = service;
        step.Associated_Field = e.field;
        step.Event_Order_Position = position++;
        step.Field_ID = QString::fromLatin1(e.name);
        step.Field_Name = QString::fromLatin1(e.name);
        step.Field_Type = QString::fromLatin1(e.type);
        step.Field_Element = QStringLiteral("INPUT");
        step.Value_To_Set = QString::fromLatin1(e.value);
        step.Parent_Form_Name = QStringLiteral("login");
        step.Parent_Form_ID = QStringLiteral("lf");
        step.Parent_Form_Action = QStringLiteral("/welcome");
        steps.append(step);
    }
    // The start step comes last in the list and carries the page's address in Field_ID; its
    // position is left as the type sets it.
    clsAutoFillTableType start;
    start.Service_Name = service;
    start.Field_ID = url;
    steps.append(start);
    return steps;
}

void AutoLoginTest::storeRecording(const QString& url, qint32 status) {
    ServiceRecord settings = gCurrentServiceRecord;
    settings.AutoFillStatus = status;
    ASSERT_EQ(ReplaceAutoLoginRecording(settings, webLoginSteps(gCurrentServiceRecord.isp_name, url)), 0);
    // Reached once the store has succeeded, since a failed ASSERT_EQ returns: the global record
    // then agrees with the database.
    gCurrentServiceRecord.AutoFillStatus = status;
}

QList<qint32> AutoLoginTest::storedSettings() {
    auto rs = requireUserDB().OpenRecordset(
        QStringLiteral("SELECT AutoFillStatus, AutoFillBrowserOption, AutoFillFillLevel FROM ISPDetails2"),
        jet::RecordsetType::Snapshot);
    // Needs a stored service: unlike storedSteps, this does not check for an empty result.
    rs->MoveFirst();
    QList<qint32> settings;
    for (int i = 0; i < 3; ++i)
        settings.append(rs->Field(i).toLong());
    return settings;
}

QStringList AutoLoginTest::storedSteps() {
    auto rs = requireUserDB().OpenRecordset(
        QStringLiteral("SELECT Service_Name, Event_Order_Position, Field_ID FROM AutoFillFields"),
        jet::RecordsetType::Snapshot);
    QStringList steps;
    if (rs->RecordCount() == 0)
        return steps;
    // Each entry also ends in the Field_ID: the first step of webLoginSteps for a service "Bank"
    // reads "Bank/1/user".
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        steps.append(rs->Field(0).toText() + u'/' + QString::number(rs->Field(1).toLong()) + u'/' +
                     rs->Field(2).toText());
    return steps;
}
