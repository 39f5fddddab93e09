#pragma once

#include "autologin/LoginRecording.h"
#include "autologin/NetworkLoginSites.h"
#include "autologin/WizardPages.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class BrowserWindow;
struct NetworkLogin;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// The login recording wizard: a modeless window that leads the user through recording the login of the
// password screen's current service in a browser window of the program, testing it and saving it. While
// it is open the form filler is hidden, the idle lock-out is off and gRecordingStatus is not 0.
class frmWizard : public QWidget {
    Q_OBJECT

public:
    // Close modes: a just-recorded login waits to be saved; the status panel is shown.
    static constexpr int CloseModeNone = 0;
    static constexpr int CloseModeUnsaved = 1;
    static constexpr int CloseModeStatusPanel = 2;

    frmWizard();
    ~frmWizard() override;

    QStackedWidget* pages;
    std::array<QWidget*, wizardpage::Count> fraStep{};
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QList<QLabel*> lblCurrentService;
    std::array<QRadioButton*, 3> optUserAction{};
    std::array<QCheckBox*, 2> chkSkipStep{};
    std::array<QRadioButton*, 2> optNextStep{};
    QPushButton* cmdStart;
    QPushButton* cmdAltLogin;
    QPushButton* cmdStartNEtworkLoginRecording;
    QLabel* lblBrowserStatus;
    QPushButton* cmdManualPageComplete;
    QPushButton* cmdNetworkDialogEncountered;
    QPushButton* cmdHelpst6;
    QPushButton* cmdCancelSp6;
    QToolButton* chkKeepFormOnTop;
    QPushButton* cmdSaveData;
    QPushButton* cmdTestPlayback;
    QPushButton* cmdSaveDataNetworkLogin;
    QPushButton* cmdTestLoginNetworkLogin;
    QPushButton* cmdNetworkLoginCmplte;

    int CurrentPage = wizardpage::Welcome;
    int CloseMode = CloseModeNone;
    // The service, its steps so far and the recording's state.
    LoginRecording Recording;
    // The recording browser; null when none is watched.
    BrowserWindow* IEBrowser() const;

    void ShowWizardStep(int newPage, int oldPage);
    void SaveSkipStepFlags();

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdHelp_Click();
    void cmdStart_Click();
    void cmdAltLogin_Click();
    void cmdCancelSp6_Click();
    void cmdManualPageComplete_Click();
    void cmdNetworkDialogEncountered_Click();
    void cmdHelpst6_Click();
    void chkKeepFormOnTop_Click();
    void cmdNetworkLoginCmplte_Click();
    void cmdSaveData_Click();
    void cmdTestPlayback_Click();

    // The recording of page actions.
    void AFIEOpenControlBrowser(const QString& strURL);
    // Watches the page now shown: 0 done, 6 no page to watch.
    qint32 HookBrowserDocumentEvents();
    void CloseRecordingBrowser();
    void ResetDocumentHooks();
    void ShowRecordingStatus(qint32 status);
    void UserHasActioned(const PageEvent& event);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPages();
    QWidget* newPage(int page, const QStringList& headings, const QString& body);
    void connectControls();
    void Form_Load();
    void Form_Unload();
    bool Form_QueryUnload();
    void resetRecording();
    void closeWizard();
    void showPasswordScreen();
    void applyKeepOnTop();
    void completeRecording();
    void BeforeNavigate2(bool topDocument);
    void DocumentComplete(int frame);
    void OnQuit();
    void NetworkLoginGiven(const QUrl& address, const NetworkLogin& login);
    // Asks the user which of the sites given the service's login is the service's own; nothing when none is.
    std::optional<QUrl> chooseServiceSite(const QList<QUrl>& sites);

    QPointer<BrowserWindow> m_browser;
    // The sites the user answered in the recording browser's network password dialog.
    NetworkLoginSites m_networkSites;
    // The address of the page being watched, where the steps are recorded.
    QString m_pageAddress;
    // The password-screen field the last drop onto the recording browser carried; -1 for none.
    qint16 m_droppedField = -1;
};
