/*
 * Shows and changes the auto login settings of one service, the one in gCurrentServiceRecord.
 * RefreshAutoLoginDisplay fills the controls from that record, the stored login address and the
 * user's defaults; SaveAutoLoginSettings writes them back when OK is pressed. StoredStatusOff and
 * StoredLoginURL remember what was loaded, so that saving can tell what the user changed. Choosing
 * another service goes through the password screen, if one is loaded, before the display is
 * refreshed. Erasing a recording takes effect at once, while recording anew closes the dialog and
 * leaves the wizard to a timer of the login window.
 */
#include "autologin/frmAutoLoginPrefs.h"

#include "autologin/AutoLoginOptionGroups.h"
#include "autologin/AutoLoginSettings.h"
#include "autologin/LoadedPasswordScreen.h"
#include "platform/desktop/MsgBox.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"
#include "userdb/ServiceRecord.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/DialogLayout.h"
#include "widgets/OptionGroup.h"
#include "widgets/ScreenFit.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 HelpTopic = 10050;
constexpr qint32 OnPicture = 50;
constexpr qint32 OffPicture = 51;
constexpr qint32 DefaultsFormId = 15;
constexpr qint32 WizardDeferredAction = 4;
// Positions in cmbServiceStatus; they must follow the order in which the constructor adds its
// items.
constexpr int Enabled = 0;
constexpr int Disabled = 1;
// The second button, No, is the default, so that pressing Enter by habit does not erase a
// recording.
constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;

const QString CRLF = QStringLiteral("\r\n");

} // namespace

frmAutoLoginPrefs::frmAutoLoginPrefs(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik - Auto Login Per-Service Configuration"));
    cmbServiceName = new AutoFillComboBox;
    lblALServiceStatus = new QLabel;
    cmbServiceStatus = new QComboBox;
    cmbServiceStatus->addItems({QStringLiteral("Enabled"), QStringLiteral("Disabled")});
    cmdRecordLoginData = new QPushButton;
    cmdClearLoginData = new QPushButton(QStringLiteral("Erase Login Data for this Service"));
    txtCurrentURL = new QLineEdit;
    // The dialog watches the field's events itself, since eventFilter needs the moment the focus
    // leaves it.
    txtCurrentURL->installEventFilter(this);
    lblLoginType = new QLabel;
    fraBrowser = new QGroupBox(QStringLiteral("Browser to use"));
    fraFill = new QGroupBox(QStringLiteral("Auto Login action"));
    optAFBrowser =
        BrowserOptionButtons(fraBrowser, true, "4: Check for browser already open at URL or used last open.");
    // Here the groups include button 0, "use the default", whose caption refreshDefaultCaptions
    // sets.
    optAFFillOption = FillOptionButtons(fraFill, true);
    cmdSetFillDefaultOptions = new QPushButton(QStringLiteral("Set Default Options..."));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    ImageAutoLoginData = new QLabel;
    ImageAutoLoginStatus = new QLabel;
    Image3 = new QLabel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(splitRow({new QLabel(QStringLiteral("Service")), cmbServiceName}, {Image3}));
    layout->addLayout(formGrid({
        {{new QLabel(QStringLiteral("Login data"))}, lblALServiceStatus},
        {{new QLabel(QStringLiteral("Auto Login"))}, cmbServiceStatus},
        {{new QLabel(QStringLiteral("Login URL"))}, txtCurrentURL},
        {{new QLabel(QStringLiteral("Login type"))}, lblLoginType},
    }));
    layout->addLayout(splitRow({ImageAutoLoginData, ImageAutoLoginStatus}, {cmdClearLoginData, cmdRecordLoginData}));
    layout->addWidget(fraBrowser);
    layout->addWidget(fraFill);
    layout->addLayout(splitRow({cmdHelp, cmdSetFillDefaultOptions}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmbServiceName, &AutoFillComboBox::Click, this, &frmAutoLoginPrefs::cmbServiceName_Click);
    connect(cmbServiceName, &AutoFillComboBox::TextRestore, this, &frmAutoLoginPrefs::cmbServiceName_TextRestore);
    connect(cmbServiceName, &AutoFillComboBox::KeyPress, this, [](qint16& keyAscii) {
        // The character comes by reference, so setting it to 0 drops one that a service name may
        // not contain. A 0 is no character and is not tested.
        if (keyAscii != 0 && IsInvalidNameChar(QString(QChar(keyAscii))))
            keyAscii = 0;
    });
    connect(cmdClearLoginData, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdClearLoginData_Click);
    connect(cmdRecordLoginData, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdRecordLoginData_Click);
    connect(cmdSetFillDefaultOptions, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdSetFillDefaultOptions_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoLoginPrefs::cmdHelp_Click);
    // Needs the widgets and connections made above, so it stays at the end.
    Form_Load();
}

void frmAutoLoginPrefs::Form_Load() {
    SetSettingsPictures(*this, cmdOK, cmdCancel, cmdHelp, Image3);
    ComboBoxList names(*cmbServiceName);
    FillServiceNameList(names);
    const frmISPDetails* screen = LoadedPasswordScreen();
    // The name on a loaded password screen goes before that of the current record, so that both
    // windows name the same service.
    cmbServiceName->setText(screen ? screen->cmbService->text() : gCurrentServiceRecord.isp_name);
    RefreshAutoLoginDisplay();
}

bool frmAutoLoginPrefs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCurrentURL && event->type() == QEvent::FocusOut)
        txtCurrentURL_LostFocus();
    // The event is passed on in any case, so the field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void frmAutoLoginPrefs::cmbServiceName_Click() {
    if (frmISPDetails* screen = LoadedPasswordScreen()) {
        screen->cmbService->setText(cmbServiceName->text());
        // The screen's own handler must run before the refresh below, which reads
        // gCurrentServiceRecord and not the name in the list.
        screen->cmbService_Click();
    }
    RefreshAutoLoginDisplay();
}

void frmAutoLoginPrefs::cmbServiceName_TextRestore() {
    // Goes back to the service whose settings are on display, so that name and settings keep
    // belonging together.
    cmbServiceName->setText(gCurrentServiceRecord.isp_name);
}

// Works from the stored state and not from what is ticked at the moment, so it must run again
// after anything that changes the record, the address or the defaults.
void frmAutoLoginPrefs::RefreshAutoLoginDisplay() {
    refreshStatus();
    // A negative position means that the stored value belongs to no button, which is reported to
    // the user.
    const int browser = BrowserOptionButton(gCurrentServiceRecord.AutoFillBrowserOption);
    if (browser < 0)
        MsgBox(QStringLiteral("Error with AutoFill Settings."), mb::Exclamation);
    tickOption(optAFBrowser, browser);
    const int fill = FillOptionButton(gCurrentServiceRecord.AutoFillFillLevel);
    if (fill < 0)
        MsgBox(QStringLiteral("Error with AutoFill Settings 2."), mb::Exclamation);
    tickOption(optAFFillOption, fill);
    refreshLoginAddress();
    refreshDefaultCaptions();
}

void frmAutoLoginPrefs::refreshStatus() {
    const auto view = StatusView(gCurrentServiceRecord.AutoFillStatus);
    if (!view)
        return;
    lblALServiceStatus->setText(view->recorded ? QStringLiteral("Recorded") : QStringLiteral("Not Recorded"));
    cmbServiceStatus->setCurrentIndex(view->switchedOff ? Disabled : Enabled);
    cmdRecordLoginData->setText(view->recorded ? QStringLiteral("Re-Record Login Data")
                                               : QStringLiteral("Start Auto Login Recording Wizard"));
    cmdClearLoginData->setVisible(view->recorded);
    // The state SaveAutoLoginSettings compares the list with; it must be set together with the
    // list's index, or an untouched list would look changed.
    StoredStatusOff = view->switchedOff;
    ImageAutoLoginData->setPixmap(ImageStore().Picture(view->recorded ? OnPicture : OffPicture));
    ImageAutoLoginStatus->setPixmap(ImageStore().Picture(view->switchedOff ? OffPicture : OnPicture));
}

void frmAutoLoginPrefs::refreshLoginAddress() {
    QString url;
    qint16 loginType = 0;
    // The answer 0 brings an address and its type; 4 means that the service has no login address
    // entry, as it does for SetAutoLoginURL.
    switch (GetAutoLoginURLAndType(gCurrentServiceRecord.isp_name, url, loginType)) {
    case 0:
        // Kept as the text to compare with, both when the field loses the focus and when the
        // settings are saved.
        StoredLoginURL = url;
        txtCurrentURL->setEnabled(true);
        txtCurrentURL->setText(StoredLoginURL);
        lblLoginType->setText(loginType == 2   ? QStringLiteral("Network Dialog")
                              : loginType == 1 ? QStringLiteral("Web Login")
                                               : QStringLiteral("Not Defined"));
        break;
    case 4:
        // The notice is stored as if it were the address. Field and StoredLoginURL are then equal,
        // so saving never takes the notice for a new address.
        StoredLoginURL = NoLoginAddressText();
        // Without an entry there is nothing an edited address could be saved to.
        txtCurrentURL->setEnabled(false);
        txtCurrentURL->setText(StoredLoginURL);
        lblLoginType->setText(QStringLiteral("Not Defined"));
        break;
    default:
        break;
    }
}

void frmAutoLoginPrefs::refreshDefaultCaptions() {
    if (const auto position = DefaultBrowserPosition(gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT)) {
        // Button 0 stands for the user's default, so its caption tells which option that is now.
        optAFBrowser[0]->setText(DefaultOptionCaption(*position));
    } else {
        MsgBox(QStringLiteral("Error with AutoFill Settings (BRWSER)- Incorrect Default option."), mb::Exclamation);
        // Falls back to the caption of position 1; the user's stored default is not changed by
        // this.
        optAFBrowser[0]->setText(DefaultOptionCaption(1));
    }
    if (const auto position = DefaultFillPosition(gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT)) {
        optAFFillOption[0]->setText(DefaultOptionCaption(*position));
    } else {
        MsgBox(QStringLiteral("Error with AutoFill Settings - Incorrect Default option."), mb::Exclamation);
        optAFFillOption[0]->setText(QStringLiteral("Default Option Not Set"));
    }
}

bool frmAutoLoginPrefs::listSaysDisabled() const {
    return cmbServiceStatus->currentIndex() == Disabled;
}

void frmAutoLoginPrefs::SaveAutoLoginSettings() {
    // Position 0 is a valid choice here, unlike in the dialog for the defaults: it makes the
    // service follow the user's default. A negative position, with nothing ticked, keeps the
    // record's value.
    if (const int browser = chosenOption(optAFBrowser); browser >= 0)
        gCurrentServiceRecord.AutoFillBrowserOption = BrowserOptionValues[browser];
    if (const int fill = chosenOption(optAFFillOption); fill >= 0)
        gCurrentServiceRecord.AutoFillFillLevel = FillOptionValues[fill];
    // The status also tells whether a login is recorded, so it is flipped and not set from the
    // list. If the service was loaded as enabled (false) and the list now says disabled (true),
    // the two differ and FlippedStatus gives the new value; if they agree, the status stays.
    if (listSaysDisabled() != StoredStatusOff) {
        if (const auto flipped = FlippedStatus(gCurrentServiceRecord.AutoFillStatus))
            gCurrentServiceRecord.AutoFillStatus = *flipped;
        else
            MsgBox(QStringLiteral("Settin gbox Error 4593549AF2"), mb::Critical);
    }
    SaveAutoLoginStatus(gCurrentServiceRecord);
    // The address is stored apart from the record, so it is written only when its text differs
    // from the one loaded.
    if (txtCurrentURL->text() == StoredLoginURL)
        return;
    const qint32 result = SetAutoLoginURL(gCurrentServiceRecord.isp_name, txtCurrentURL->text());
    if (result == 4)
        MsgBox(QStringLiteral("Could not find a login URL entry for this service. Check Login Data."), mb::Exclamation);
    else if (result != 0)
        MsgBox(QStringLiteral("Error Saving New Login URL. Please check the new Login URL."), mb::Critical);
}

void frmAutoLoginPrefs::cmdClearLoginData_Click() {
    if (MsgBox(QStringLiteral("Are you sure you want to delete the Automatic Login Data for this Service?"),
               YesNoQuestionDefaultNo) != mb::Yes)
        return;
    // The record gets its new status before the erasing, which is handed the record; the old one
    // is kept to put back if that fails.
    const qint32 before = gCurrentServiceRecord.AutoFillStatus;
    // Takes the on or off state from the list, so a choice the user has not saved yet counts as
    // well.
    gCurrentServiceRecord.AutoFillStatus = StatusWithoutRecording(listSaysDisabled());
    if (EraseAutoLoginRecording(gCurrentServiceRecord) != 0)
        gCurrentServiceRecord.AutoFillStatus = before;
    // Runs after success and failure alike, so the display follows whichever status the record
    // ended up with.
    RefreshAutoLoginDisplay();
}

void frmAutoLoginPrefs::cmdRecordLoginData_Click() {
    // The question is asked only if there is a recording to lose; a first recording starts without
    // it.
    if (StatusView(gCurrentServiceRecord.AutoFillStatus).value_or(AutoLoginStatusView()).recorded &&
        MsgBox(QStringLiteral("By Redefining the Auto Loing Data, you will erase the current Auto Login Data. Are "
                              "you sure you want to continue?"),
               YesNoQuestionDefaultNo) != mb::Yes)
        return;
    close();
    // The wizard opens once this modal dialog has fully closed.
    gDeferredActionCode = WizardDeferredAction;
    LoginWindow().TimerDelyedSubCall.start();
}

void frmAutoLoginPrefs::txtCurrentURL_LostFocus() {
    // Leaving the field unchanged asks nothing, and after a No the texts are equal again, so the
    // question does not come back.
    if (txtCurrentURL->text() == StoredLoginURL)
        return;
    // A Yes leaves the new text in the field and stores nothing yet; SaveAutoLoginSettings writes
    // it on OK. No is the default button.
    if (MsgBox(QStringLiteral("Warning: It is not advised to change the Login URL, unless you are certain of a "
                              "Services new login URL.") +
                   CRLF + QStringLiteral("Are you sure you want to keep these changes?") + CRLF +
                   QStringLiteral("Pressing No will revert the URL back to its original value."),
               mb::YesNo + mb::Exclamation + mb::DefaultButton2) == mb::No)
        txtCurrentURL->setText(StoredLoginURL);
}

void frmAutoLoginPrefs::cmdSetFillDefaultOptions_Click() {
    OpenSubForm(DefaultsFormId, 1, 0, true);
    // The defaults may have changed in the other dialog, and the captions of both buttons 0 depend
    // on them.
    RefreshAutoLoginDisplay();
}

void frmAutoLoginPrefs::cmdOK_Click() {
    SaveAutoLoginSettings();
    close();
}

void frmAutoLoginPrefs::cmdCancel_Click() {
    // Drops unsaved choices in the controls. A recording already erased with cmdClearLoginData
    // stays erased.
    close();
}

void frmAutoLoginPrefs::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowAutoLoginHelp(HelpTopic);
}
