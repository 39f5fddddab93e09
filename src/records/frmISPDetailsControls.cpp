// The password screen's controls: made once, named in the registry that layouts and tab orders use.

#include "records/RecordFormControls.h"
#include "records/ServiceFieldCaptions.h"
#include "records/frmISPDetails.h"
#include "shell/ShellRoutines.h"
#include "shell/frmImages.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/KeepOnTopPin.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// CreateFramesAndLines takes this count along with Lines, and registerControls later hands the
// same Lines on to the registry.
constexpr int LineCount = 24;

} // namespace

// Order matters here. Frame2 comes before Frame1 because it is Frame1's parent, and both come
// before createFields and createNavigation, which put txtInserting, the record-position boxes and
// their labels inside Frame1. registerControls and setButtonPictures read the pointers set here,
// so they must run after this method.
void frmISPDetails::createControls() {
    Frame2 = new QFrame(this);
    Frame1 = new QFrame(Frame2);
    CreateFramesAndLines({Frame1, Frame2}, Lines, LineCount, this);
    createFields();
    createNavigation();
    createButtons();
    createMenu();
}

// Builds one read-only box and one caption for each field number, then the service list, the Show
// Password box and their connections. A field's number is its index in txtfields, so txtfields[1]
// is the web address, txtfields[2] the username and txtfields[PasswordField] the password.
void frmISPDetails::createFields() {
    Label4 = new QLabel(QStringLiteral("Name"), this);
    for (int index = 0; index < FieldCount; ++index) {
        txtfields[index] = new QLineEdit(this);
        // The screen shows; the editor changes.
        txtfields[index]->setReadOnly(true);
        // Keys pressed there count as activity.
        txtfields[index]->installEventFilter(this);
        lbllabels[index] = new QLabel(ISPDetailsFieldCaption(index), this);
    }
    // These captions are further labels for fields that already have one. lbllabels is keyed by
    // label number, so the numbers must not repeat 0 to FieldCount - 1: a repeat would replace the
    // pointer to the first label. The drag handlers turn a label number back into its field with
    // FieldOfLabel.
    for (int labelIndex : ISPDetailsSecondCaptions)
        lbllabels[labelIndex] = new QLabel(ISPDetailsFieldCaption(labelIndex), this);
    txtfields[1]->setToolTip(QStringLiteral("The WWW web page address / URL of this service"));
    txtfields[2]->setToolTip(QStringLiteral("This is the username for this service record"));
    txtfields[PasswordField]->setToolTip(QStringLiteral("This is the password for this Service Record"));
    // The password starts disguised; ShowRecordPassword switches the echo mode from then on and
    // keeps Check1 in step with it.
    txtfields[PasswordField]->setEchoMode(QLineEdit::Password);
    // The list box over the service-name box takes the focus in its place.
    txtfields[0]->setFocusPolicy(Qt::NoFocus);
    txtInserting = new QLineEdit(Frame1);
    cmbService = new AutoFillComboBox(this);
    // The layouts place the box: its size never follows its entries, which would measure every service name.
    cmbService->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbService->setToolTip(
        QStringLiteral("Selecting a Service / Record will display the fields associated with that Service"));
    // Click and TypedNameLookup both end in goToServiceNamed. They differ on an empty name: a
    // click passes over it quietly, while a typed lookup reports it as a service not found.
    connect(cmbService, &AutoFillComboBox::Click, this, &frmISPDetails::cmbService_Click);
    connect(cmbService, &AutoFillComboBox::TypedNameLookup, this, &frmISPDetails::cmbService_TypedNameLookup);
    connect(cmbService, &AutoFillComboBox::TextRestore, this, &frmISPDetails::cmbService_TextRestore);
    // The key code arrives by reference and the answer goes back through it, so this handler has
    // to run as a direct call, before the emitter reads the value again. A character that service
    // names may not hold is turned into zero.
    connect(cmbService, &AutoFillComboBox::KeyPress, this, [](qint16& keyAscii) {
        if (IsInvalidNameChar(QString(QChar(keyAscii))))
            keyAscii = 0;
    });
    Check1 = new QCheckBox(QStringLiteral("Show Password"), this);
    Check1->setToolTip(QStringLiteral("Reveal / Disguise Password Field"));
    // QCheckBox emits clicked for the user's clicks but not for setChecked. ShowRecordPassword
    // relies on that when it sets or clears the tick itself: with toggled in its place, it would
    // be entered again from its own call.
    connect(Check1, &QCheckBox::clicked, this, &frmISPDetails::Check1_Click);
}

// The four buttons share MoveToRecord and differ in the direction they pass. They hand over
// gCurrentServiceRecord by reference, so the move changes the global record that the screen then
// displays.
void frmISPDetails::createNavigation() {
    cmdFirstRecord = NewFormButton(this, QStringLiteral("First"), QStringLiteral("Move to first record"));
    cmdPrevRecord = NewFormButton(this, QStringLiteral("Previous"), QStringLiteral("Show previous record"));
    cmdNextRecord = NewFormButton(this, QStringLiteral("Next"), QStringLiteral("Show next record"));
    cmdLastRecord = NewFormButton(this, QStringLiteral("Last"), QStringLiteral("Move to last record"));
    connect(cmdFirstRecord, &QPushButton::clicked, this, [this] { MoveToRecord(FirstRecord, gCurrentServiceRecord); });
    connect(cmdPrevRecord, &QPushButton::clicked, this,
            [this] { MoveToRecord(PreviousRecord, gCurrentServiceRecord); });
    connect(cmdNextRecord, &QPushButton::clicked, this, [this] { MoveToRecord(NextRecord, gCurrentServiceRecord); });
    connect(cmdLastRecord, &QPushButton::clicked, this, [this] { MoveToRecord(LastRecord, gCurrentServiceRecord); });
    Label2 = new QLabel(QStringLiteral("Record:"), Frame1);
    Label3 = new QLabel(QStringLiteral("of"), Frame1);
    txtCurrentRecord = new QLineEdit(Frame1);
    txtCurrentRecord->setToolTip(QStringLiteral("Enter record to move directly to"));
    // The filter lets digits through, selects the number when the box gains the focus, and
    // confirms it on Enter or when the focus moves elsewhere in the window.
    txtCurrentRecord->installEventFilter(this);
    txtNoofRecords = new QLineEdit(Frame1);
    txtNoofRecords->setReadOnly(true);
    txtNoofRecords->setToolTip(QStringLiteral("Total Number of Records"));
}

void frmISPDetails::createButtons() {
    chkKeepFormOnTop =
        NewKeepOnTopPin(QStringLiteral("With draw pin inserted, this window will stay above other windows"), this);
    connect(chkKeepFormOnTop, &QToolButton::clicked, this, &frmISPDetails::chkKeepFormOnTop_Click);
    // A row names the member that holds the button, its caption, its tooltip and its click
    // handler. Go by the caption for what the user sees: cmdUpgrade reads Help, cmdMinimise reads
    // Resize and cmdUpdate reads Edit. A new button needs a row here and, for layouts to find it,
    // an entry in registerControls.
    const FormButton<frmISPDetails> buttons[] = {
        {&frmISPDetails::cmdUsernametoBuffer, "Copy Username", "Copy Username to Clipboard available for pasting",
         &frmISPDetails::cmdUsernametoBuffer_Click},
        {&frmISPDetails::cmdPasswordtoBuffer, "Copy Password", "Copy Password to Clipboard available for pasting",
         &frmISPDetails::cmdPasswordtoBuffer_Click},
        {&frmISPDetails::cmdURLtoBuffer, "Open Web Address", "Open default browser at Web URL",
         &frmISPDetails::cmdURLtoBuffer_Click},
        {&frmISPDetails::cmdInsert, "Insert", "Insert a new record", &frmISPDetails::cmdInsert_Click},
        {&frmISPDetails::cmdUpdate, "Edit", "Edit current record", &frmISPDetails::cmdUpdate_Click},
        {&frmISPDetails::cmdRemove, "Remove", "Remove current record", &frmISPDetails::cmdRemove_Click},
        {&frmISPDetails::cmdPref, "Preferences", "Display the Preferences Form for customising this user account",
         &frmISPDetails::cmdPref_Click},
        {&frmISPDetails::cmdFormFiller, "Form Filler", "Displays Form Filler form",
         &frmISPDetails::cmdFormFiller_Click},
        {&frmISPDetails::cmdUpgrade, "Help", "Displays Help Pages", &frmISPDetails::cmdUpgrade_Click},
        {&frmISPDetails::cmdMinimise, "Resize", "Resize Form", &frmISPDetails::cmdMinimise_Click},
        {&frmISPDetails::cmdAutoFillLogon, "Auto Login",
         "Automatically logs into the current Service or opens Wizard to record Auto Login",
         &frmISPDetails::cmdAutoFillLogon_Click},
        {&frmISPDetails::cmdConfigureAutoFill, "Auto Login Settings",
         "Opens Auto Login Per-Service Configuration Window", &frmISPDetails::cmdConfigureAutoFill_Click},
    };
    CreateFormButtons<frmISPDetails>(*this, buttons);
}

// Needs the buttons of createNavigation and createButtons. The picture of cmdAutoFillLogon is just
// a starting value: RefreshServiceDisplay replaces it according to the record shown.
void frmISPDetails::setButtonPictures() {
    ShowButtonPictures({
        {cmdFirstRecord, 33},
        {cmdNextRecord, 31},
        {cmdLastRecord, 32},
        {cmdPrevRecord, 30},
        {cmdUsernametoBuffer, 62},
        {cmdPasswordtoBuffer, 62},
        {cmdURLtoBuffer, 65},
        {cmdAutoFillLogon, frmImages::NoRecordedLogin},
        {cmdConfigureAutoFill, frmImages::AutoLoginSettings},
    });
    ShowButtonPictures(*chkKeepFormOnTop, 46, 47);
}

void frmISPDetails::createMenu() {
    mnuTVKMainMenu = createMainMenu(QStringLiteral("MainMenu"), QStringLiteral("MainMenu"), submnuTVKMainMenu,
                                    [this](int index) { submnuTVKMainMenu_Click(index); });
}

// The strings are lookup keys, not labels, so a renamed key must also be renamed wherever a layout
// or tab order asks for it. The pointers are copied as they stand now, which is why the controls
// must already exist.
void frmISPDetails::registerControls() {
    // Registration order is the tab order of the design, until a layout's order replaces it.
    m_controls.add(QStringLiteral("cmbService"), cmbService);
    m_controls.add(QStringLiteral("chkKeepFormOnTop"), chkKeepFormOnTop);
    // The field boxes share one name and are told apart by index, so the password box is found as
    // txtfields with index PasswordField.
    for (int index = 0; index < FieldCount; ++index)
        m_controls.add(QStringLiteral("txtfields"), index, txtfields[index]);
    // Moving a row changes the starting tab order. The labels, frames and txtInserting stand at
    // the end, behind the controls the user works with.
    const std::pair<const char*, QWidget*> singles[] = {
        {"cmdURLtoBuffer", cmdURLtoBuffer},
        {"cmdUsernametoBuffer", cmdUsernametoBuffer},
        {"cmdPasswordtoBuffer", cmdPasswordtoBuffer},
        {"Check1", Check1},
        {"cmdFirstRecord", cmdFirstRecord},
        {"cmdPrevRecord", cmdPrevRecord},
        {"cmdNextRecord", cmdNextRecord},
        {"cmdLastRecord", cmdLastRecord},
        {"txtCurrentRecord", txtCurrentRecord},
        {"txtNoofRecords", txtNoofRecords},
        {"cmdInsert", cmdInsert},
        {"cmdUpdate", cmdUpdate},
        {"cmdRemove", cmdRemove},
        {"cmdConfigureAutoFill", cmdConfigureAutoFill},
        {"cmdAutoFillLogon", cmdAutoFillLogon},
        {"cmdPref", cmdPref},
        {"cmdUpgrade", cmdUpgrade},
        {"cmdFormFiller", cmdFormFiller},
        {"cmdMinimise", cmdMinimise},
        {"Label4", Label4},
        {"Label2", Label2},
        {"Label3", Label3},
        {"Frame1", Frame1},
        {"Frame2", Frame2},
        {"txtInserting", txtInserting},
    };
    RegisterNamedControls(m_controls, singles);
    RegisterCaptionsAndLines(m_controls, lbllabels, Lines);
}
