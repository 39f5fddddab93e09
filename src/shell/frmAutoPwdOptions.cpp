/*
 * Lets the user set the length and character classes of generated passwords and try them out
 * before saving. Form_Load copies the settings from gCurrentUser into the widgets, and from then
 * on the widgets hold the working values. Test generates from the widgets alone; OK checks them,
 * writes them back to gCurrentUser and saves. Both first pass through lengthFitsServicePassword,
 * which takes its limit from the service table's definition, so the limit follows the column size.
 */
#include "shell/frmAutoPwdOptions.h"

#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/PasswordGenerator.h"
#include "storage/StoredTextRoom.h"
#include "storage/UserDBTables.h"
#include "storage/modextra.h"
#include "userdb/UserPreferences.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The range handed to StepNumericValue for the arrow buttons. The storage limit is a separate
// check, made on Test and OK.
constexpr qint32 SpinMinimum = 0;
constexpr qint32 SpinMaximum = 50;
constexpr qint32 HelpTopic = 6300;

} // namespace

// Finds the password column by name, ignoring case, and converts its defined size into the number
// of characters that fit. Without such a column the result is 0, and the length check then refuses
// every length above 0.
qint16 MaxAutoPasswordLength() {
    for (const jet::FieldDef& field : ISPDetailsTableDef().fields) {
        if (field.name.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0)
            // A generated password is plain ASCII, stored enciphered.
            return static_cast<qint16>(StoredTextCapacity(field.size, true));
    }
    return 0;
}

frmAutoPwdOptions::frmAutoPwdOptions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Generate Password Settings"));
    Frame1 = new QGroupBox(QStringLiteral("Password Generation Settings"));
    Label2 = new QLabel(QStringLiteral("Number of characters in password"));
    mtxAutoPwdNumChars = new DigitBox(2);
    cmdIncreasePwdCharCount = new SpinButton(Qt::UpArrow);
    cmdDecreasePwdCharCount = new SpinButton(Qt::DownArrow);
    Frame2 = new QGroupBox(QStringLiteral("Allowable characters in generated passwords"));
    chkNumericChars = new QCheckBox(QStringLiteral("Numeric Characters"));
    chkUpperCaseAlpha = new QCheckBox(QStringLiteral("Upper Case Alpha Characters"));
    chkLowerCaseAlpha = new QCheckBox(QStringLiteral("Lower Case Alpha Characters"));
    btnTest = new QPushButton(QStringLiteral("Test"));
    Label1 = new QLabel(QStringLiteral("Here you can configure the style of the password that is generated when the "
                                       "Generate Password Button is pressed on the insert and edit records form."));
    Label1->setWordWrap(true);
    OKButton = new QPushButton(QStringLiteral("OK"));
    // The default button is the one Enter presses in a dialog.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));

    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(cmdIncreasePwdCharCount);
    spin->addWidget(cmdDecreasePwdCharCount);
    auto* length = new QHBoxLayout(Frame1);
    length->addWidget(Label2);
    length->addWidget(mtxAutoPwdNumChars);
    length->addLayout(spin);
    auto* classes = new QGridLayout(Frame2);
    classes->addWidget(chkNumericChars, 0, 0);
    classes->addWidget(chkUpperCaseAlpha, 1, 0);
    classes->addWidget(chkLowerCaseAlpha, 2, 0);
    classes->addWidget(btnTest, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(splitRow({cmdHelp}, {OKButton, CancelButton}));
    FitToScreenAboveButtons(*this);

    connect(btnTest, &QPushButton::clicked, this, &frmAutoPwdOptions::btnTest_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmAutoPwdOptions::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAutoPwdOptions::CancelButton_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoPwdOptions::cmdHelp_Click);
    connect(cmdIncreasePwdCharCount, &SpinButton::MouseDown, this,
            &frmAutoPwdOptions::cmdIncreasePwdCharCount_MouseDown);
    connect(cmdDecreasePwdCharCount, &SpinButton::MouseDown, this,
            &frmAutoPwdOptions::cmdDecreasePwdCharCount_MouseDown);

    // Comes last because it writes to the widgets created above. Its warning about a missing
    // length therefore appears while the window is still being constructed, before it is shown.
    Form_Load();
}

void frmAutoPwdOptions::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    SetButtonPictures({{CancelButton, 78}, {OKButton, 86}, {cmdHelp, 75}});
    // A stored length of 0 counts as not set: the box then starts at 8 and the user is told.
    // gCurrentUser keeps its 0 until OK is pressed.
    if (gCurrentUser.AUTO_PWD_LENGTH != 0) {
        mtxAutoPwdNumChars->setText(QString::number(gCurrentUser.AUTO_PWD_LENGTH));
    } else {
        mtxAutoPwdNumChars->setText(QStringLiteral("8"));
        MsgBox(QStringLiteral("Warning -Auto Password Length is null!"), mb::OKOnly);
    }
    chkLowerCaseAlpha->setChecked(gCurrentUser.AUTO_PWD_LOWERCASE);
    chkUpperCaseAlpha->setChecked(gCurrentUser.AUTO_PWD_UPPERCASE);
    chkNumericChars->setChecked(gCurrentUser.AUTO_PWD_NUMERIC);
}

// The limit itself is allowed: with a maximum of 20, a length of 20 passes and 21 brings up the
// message and returns false. Callers must stop on false, as the user has already been told why.
bool frmAutoPwdOptions::lengthFitsServicePassword() const {
    const qint16 maximum = MaxAutoPasswordLength();
    if (mtxAutoPwdNumChars->value() <= maximum)
        return true;
    MsgBox(QStringLiteral("The password cannot be longer than ") + QString::number(maximum) +
               QStringLiteral(" characters, the most a service record can hold."),
           mb::Exclamation);
    return false;
}

// Works from what the window shows now, so unsaved changes can be tried and gCurrentUser stays as
// it was. An empty result from the generator shows no example.
void frmAutoPwdOptions::btnTest_Click() {
    if (!lengthFitsServicePassword())
        return;
    QString example = GeneratePassword(mtxAutoPwdNumChars->value(), vbBool(chkNumericChars->isChecked()),
                                       vbBool(chkLowerCaseAlpha->isChecked()), vbBool(chkUpperCaseAlpha->isChecked()));
    if (!example.isEmpty())
        MsgBox(example, mb::OKOnly, QStringLiteral("Generated Password Example!"));
}

// Both checks come before the first write to gCurrentUser, so a refused entry changes no setting
// and leaves the window open for correction. A new setting has to be copied here and in Form_Load,
// or it will not survive reopening the window.
void frmAutoPwdOptions::OKButton_Click() {
    if (!chkLowerCaseAlpha->isChecked() && !chkUpperCaseAlpha->isChecked() && !chkNumericChars->isChecked()) {
        MsgBox(QStringLiteral("Need at least one Allowable character type for the generated password!"),
               mb::Exclamation);
        return;
    }
    if (!lengthFitsServicePassword())
        return;
    gCurrentUser.AUTO_PWD_LENGTH = mtxAutoPwdNumChars->value();
    gCurrentUser.AUTO_PWD_LOWERCASE = chkLowerCaseAlpha->isChecked();
    gCurrentUser.AUTO_PWD_UPPERCASE = chkUpperCaseAlpha->isChecked();
    gCurrentUser.AUTO_PWD_NUMERIC = chkNumericChars->isChecked();
    SaveUserPreferences(gCurrentUser, false);
    close();
}

// Nothing has to be undone, because only OK writes to gCurrentUser.
void frmAutoPwdOptions::CancelButton_Click() {
    close();
}

void frmAutoPwdOptions::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, HelpTopic, 0);
}

// The step is worked out from the box's current text, so a number typed by hand is the starting
// point for the next press. The first argument gives the direction: true here, false for the down
// button.
void frmAutoPwdOptions::cmdIncreasePwdCharCount_MouseDown(qint16 Button) {
    mtxAutoPwdNumChars->setText(StepNumericValue(true, Button, mtxAutoPwdNumChars->text(), SpinMinimum, SpinMaximum));
}

void frmAutoPwdOptions::cmdDecreasePwdCharCount_MouseDown(qint16 Button) {
    mtxAutoPwdNumChars->setText(StepNumericValue(false, Button, mtxAutoPwdNumChars->text(), SpinMinimum, SpinMaximum));
}
