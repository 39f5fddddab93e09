#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/browser/NetworkLogin.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "userdb/AutoLoginStepStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace browsertesting;

// The site's own password dialog takes no colon in the user name.
const QString UserName = QStringLiteral("al@127.0.0.2/#");
const QString Password = QStringLiteral("p:w@x/y?z#");

// Answers every network password dialog that opens, as the user would, and counts them.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::optional<NetworkLogin> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            if (!m_answer) {
                dialog->reject();
                return;
            }
            dialog->txtUserName->setText(m_answer->user);
            dialog->txtPassword->setText(m_answer->password);
            dialog->accept();
        });
        m_timer.start(20);
    }

    int shown = 0;

private:
    std::optional<NetworkLogin> m_answer;
    QTimer m_timer;
};

class NetworkLoginRecording : public AutoLoginBrowserTest {
protected:
    void SetUp() override {
        AutoLoginBrowserTest::SetUp();
        server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body>in</body></html>");
        server.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
        addLoginService(QStringLiteral("Club"), server.url("/area"), UserName, Password);
    }
};

TEST_F(NetworkLoginRecording, ALoginBehindTheSitesPasswordDialogIsRecordedAndAnsweredAtReplay) {
    gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
    screen().cmdAutoFillLogon_Click();
    auto* wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
    ASSERT_NE(wizard, nullptr);
    wizard->cmdAltLogin->click();
    ASSERT_EQ(wizard->CurrentPage, wizardpage::NetworkStart);
    {
        DialogAnswerer dialogs(NetworkLogin{UserName, Password});
        wizard->cmdStartNEtworkLoginRecording->click();
        ASSERT_TRUE(waitFor([&] { return wizard->lblBrowserStatus->text() == "Awaiting User Action."; }));
        EXPECT_EQ(dialogs.shown, 1);
    }
    ASSERT_NE(wizard->IEBrowser(), nullptr);
    EXPECT_EQ(wizard->IEBrowser()->page()->title(), "Area");

    user.answerNextBox(mb::Yes, QStringLiteral("displayed a Network Password Login Dialog"));
    wizard->cmdNetworkDialogEncountered->click();
    EXPECT_EQ(wizard->CurrentPage, wizardpage::NetworkDialog);
    EXPECT_EQ(gRecordingStatus, recording::NetworkDialog);
    EXPECT_TRUE(screen().isVisible());
    screen().cmdPasswordtoBuffer_Click();
    EXPECT_EQ(gRecordingStatus, recording::NetworkDialogValueCopied);
    wizard->cmdNetworkLoginCmplte->click();
    ASSERT_EQ(wizard->CurrentPage, wizardpage::NetworkFinished);
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    user.answerNextBox(mb::OK, QStringLiteral("The previously defined Auto Login Data has been deleted"));
    wizard->cmdSaveDataNetworkLogin->click();
    wizard->cmdNext->click();
    ASSERT_EQ(gSubForms[13], nullptr);

    QString url;
    qint16 type = 0;
    ASSERT_EQ(GetAutoLoginURLAndType(QStringLiteral("Club"), url, type), 0);
    EXPECT_EQ(url, server.url("/area"));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(storedSteps().size(), 1);

    closeAllWindows();
    DialogAnswerer nobody(std::nullopt);
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 1;
    screen().cmdAutoFillLogon_Click();
    ASSERT_TRUE(waitFor([] { return ShellWindows::Count() == 1; }));
    BrowserWindow* window = ShellWindows::Item(0).window();
    ASSERT_TRUE(waitFor([&] { return window->page()->title() == "Area"; }));
    EXPECT_EQ(nobody.shown, 0) << "the program answered the site itself";
    EXPECT_EQ(window->LocationURL(), server.url("/area")) << "no credentials in the address";
}

} // namespace
