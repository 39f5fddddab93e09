// The service editor's controls: made once, named in the registry that layouts and tab orders use.

#include "records/RecordFormControls.h"
#include "records/ServiceFieldCaptions.h"
#include "records/ServiceFieldLimits.h"
#include "records/frmInsertISP.h"
#include "shell/frmImages.h"
#include "widgets/TypingLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int LineCount = 18;
// The editor's second captions: the name box's and the two mail servers'.
constexpr int SecondCaptions[] = {1000, 1015, 1016};

QComboBox* newCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // What the user types stays as typed; the list only offers.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box gets a completer from Qt that fills in the rest of a matching list
    // entry while the user types. Without this line, a short name typed by the user could be
    // stored with an ending taken from the list.
    combo->setCompleter(nullptr);
    return combo;
}

} // namespace

// The frames come first because createFields makes the title, the picture and "Record" as children
// of Frame1. The member pointers have no initial value, so using Frame1 earlier would be
// undefined.
void frmInsertISP::createControls() {
    Frame1 = new QFrame(this);
    Frame2 = new QFrame(this);
    CreateFramesAndLines({Frame1, Frame2}, Lines, LineCount, this);
    createFields();
    createButtons();
}

// A box and its caption share the field's index, which also picks the typing limit, so
// txtfields[3], lbllabels[3] and ServiceFieldMaxLength(3) belong together.
void frmInsertISP::createFields() {
    for (int index = 0; index < FieldCount; ++index) {
        txtfields[index] = new QLineEdit(this);
        SetTypingLimit(*txtfields[index], ServiceFieldMaxLength(index));
        txtfields[index]->installEventFilter(this);
        lbllabels[index] = new QLabel(ServiceFieldCaption(index), this);
    }
    for (int labelIndex : SecondCaptions)
        lbllabels[labelIndex] = new QLabel(ServiceFieldCaption(labelIndex), this);
    // Runs after both loops above, so that the second captions are filtered along with the field
    // captions.
    for (const auto& [index, label] : lbllabels)
        label->installEventFilter(this);
    // Starts disguised, to agree with the check box made below, which Qt creates unchecked.
    txtfields[PasswordField]->setEchoMode(QLineEdit::Password);
    // Made after the text boxes on purpose: Qt stacks a later sibling above an earlier one, so
    // where the two overlap the combo box is seen and gets the clicks.
    cmbServiceName = newCombo(this);
    cmbURL = newCombo(this);
    cmbUsername = newCombo(this);
    // The combo boxes over the first three boxes take the focus in their place.
    for (int index = 0; index < 3; ++index)
        txtfields[index]->setFocusPolicy(Qt::NoFocus);
    // Of the three combo boxes, this one alone sends its events through eventFilter.
    cmbServiceName->installEventFilter(this);
    chkShowPassword = new QCheckBox(QStringLiteral("Show Password"), this);
    chkShowPassword->setToolTip(QStringLiteral("Show / Disguise Password"));
    // The toggled signal also fires when code changes the check mark, not just on a click. The
    // handler therefore runs during the load as well, which SyncingShowPassword marks.
    connect(chkShowPassword, &QCheckBox::toggled, this, &frmInsertISP::chkShowPassword_Click);
    lblInsertEditFormTitle = new QLabel(Frame1);
    Image1 = new QLabel(Frame1);
    // The picture stretches with the label, so it follows whatever size a layout row gives Image1.
    Image1->setScaledContents(true);
    Label5 = new QLabel(QStringLiteral("Record"), Frame1);
    // The title and "Record" beside or under it make the window's heading.
    for (QLabel* heading : {lblInsertEditFormTitle, Label5}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    Label2 = new QLabel(QStringLiteral("Insert the relevant details for this NEW record. You may enter as many as the "
                                       "fields as is necessary although 'Service Name' is mandatory"),
                        this);
    // Without wrapping, this long sentence would stay on one line and be cut off at the width the
    // layout gives it.
    Label2->setWordWrap(true);
}

// A row ties a member pointer to its caption, tooltip and click handler. A new button needs a row
// here and an entry in registerControls, or layout rows cannot find it by name.
void frmInsertISP::createButtons() {
    const FormButton<frmInsertISP> buttons[] = {
        {&frmInsertISP::cmdConfirm, "Save", "Confirm and Save the record", &frmInsertISP::cmdConfirm_Click},
        {&frmInsertISP::cmdConfirmInsert, "Save and Insert Another", "Confirm and Insert another record",
         &frmInsertISP::cmdConfirmInsert_Click},
        {&frmInsertISP::cmdCancel, "Cancel", "Cancel Insert", &frmInsertISP::cmdCancel_Click},
        {&frmInsertISP::cmdGeneratePWD, "Generate Password", "Generate Password", &frmInsertISP::cmdGeneratePWD_Click},
        {&frmInsertISP::cmdGenerateSettings, "Password Settings", "Generate Password Settings",
         &frmInsertISP::cmdGenerateSettings_Click},
        {&frmInsertISP::cmdHelp, "Help", "Display Help Pages", &frmInsertISP::cmdHelp_Click},
        {&frmInsertISP::cmdResize, "Resize", "Resize Insert Form", &frmInsertISP::cmdResize_Click},
        {&frmInsertISP::cmdTodaySetupDate, "Today", "Set field to todays date", &frmInsertISP::cmdTodaySetupDate_Click},
        {&frmInsertISP::cmdTodayLastLoggedOn, "Today", "Set field to todays date",
         &frmInsertISP::cmdTodayLastLoggedOn_Click},
    };
    CreateFormButtons<frmInsertISP>(*this, buttons);
}

// The two "Today" buttons are not listed and keep their captions. This needs the buttons to exist,
// so it has to follow createButtons.
void frmInsertISP::setButtonPictures() {
    ShowButtonPictures({
        {cmdConfirm, 50},
        {cmdConfirmInsert, frmImages::ConfirmAndNext},
        {cmdCancel, 51},
        {cmdGeneratePWD, frmImages::GeneratePassword},
        {cmdGenerateSettings, 28},
        {cmdHelp, 45},
        {cmdResize, 59},
    });
}

// Copies the pointers as they are now, so it must run after createControls. The names are the ones
// layout rows use: renaming one here without changing the tables breaks the lookup in applyRow.
void frmInsertISP::registerControls() {
    // Registration order is the tab order of the design, until a layout's order replaces it.
    const std::pair<const char*, QWidget*> combos[] = {
        {"cmbServiceName", cmbServiceName}, {"cmbURL", cmbURL}, {"cmbUsername", cmbUsername}};
    RegisterNamedControls(m_controls, combos);
    // The boxes share one name and differ by index. A layout row with the name txtfields and the
    // index 3 therefore reaches the password box.
    for (int index = 0; index < FieldCount; ++index)
        m_controls.add(QStringLiteral("txtfields"), index, txtfields[index]);
    const std::pair<const char*, QWidget*> singles[] = {
        {"chkShowPassword", chkShowPassword},
        {"cmdTodaySetupDate", cmdTodaySetupDate},
        {"cmdTodayLastLoggedOn", cmdTodayLastLoggedOn},
        {"cmdConfirm", cmdConfirm},
        {"cmdConfirmInsert", cmdConfirmInsert},
        {"cmdCancel", cmdCancel},
        {"cmdGeneratePWD", cmdGeneratePWD},
        {"cmdGenerateSettings", cmdGenerateSettings},
        {"cmdHelp", cmdHelp},
        {"cmdResize", cmdResize},
        {"lblInsertEditFormTitle", lblInsertEditFormTitle},
        {"Image1", Image1},
        {"Label2", Label2},
        {"Label5", Label5},
        {"Frame1", Frame1},
        {"Frame2", Frame2},
    };
    RegisterNamedControls(m_controls, singles);
    RegisterCaptionsAndLines(m_controls, lbllabels, Lines);
}
