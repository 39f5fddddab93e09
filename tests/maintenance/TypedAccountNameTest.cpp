// The maintenance windows that take a typed account name use the name typed, beside a longer one.

#include "MaintenanceFixture.h"

#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmMoveUserDB.h"
#include "support/UserInput.h"

#include <QApplication>

namespace {

class TypedAccountNameTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Anne);
        createAccount(An);
    }

    // Types the name into the dialog's account box by keys and leaves it with Tab.
    static void typeAccount(QWidget& dialog, QComboBox& accounts, const QString& name) {
        userinput::activate(dialog);
        userinput::clickInto(accounts);
        ASSERT_EQ(QApplication::focusWidget(), &accounts);
        userinput::retype(name);
        userinput::press(Qt::Key_Tab);
    }

    const TestAccount Anne{QStringLiteral("anne"), QStringLiteral("Anne-pw1"), {}};
    const TestAccount An{QStringLiteral("an"), QStringLiteral("An-pw22"), {}};
};

TEST_F(TypedAccountNameTest, TheMoveWindowShowsTheTypedAccount) {
    frmMoveUserDB dialog;
    ASSERT_NO_FATAL_FAILURE(typeAccount(dialog, *dialog.cmbUsername, An.name));
    EXPECT_EQ(dialog.cmbUsername->currentText(), An.name);
    EXPECT_EQ(dialog.txtCurrentUserDBFilename->text(), QStringLiteral("TVKV200an.eud"));
}

TEST_F(TypedAccountNameTest, TheExportWindowShowsTheTypedAccount) {
    frmExportUserDB dialog;
    ASSERT_NO_FATAL_FAILURE(typeAccount(dialog, *dialog.cmbUsername, An.name));
    EXPECT_EQ(dialog.cmbUsername->currentText(), An.name);
    EXPECT_EQ(dialog.txtExportedFilename->text(), QStringLiteral("TVKV200an.eud"));
}

} // namespace
