/*
 * Supplies the common parts from which maintenance windows are assembled. The constructor creates
 * the picture and Help button, but a derived window places them in its own layout, the picture
 * through headingRow. The free functions build small rows and boxes or pass a user's choice into a
 * control, treating an empty answer as cancelled.
 */
#include "maintenance/MaintenanceDialog.h"

#include "base/PathDisplay.h"
#include "platform/desktop/Desktop.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "storage/modextra.h"
#include "widgets/BoxText.h"

namespace {

// The maintenance windows' picture.
constexpr qint32 MaintenancePicture = 15;

} // namespace

MaintenanceDialog::MaintenanceDialog(const QString& title, qint32 helpTopic, QWidget* parent)
    : QDialog(parent), m_helpTopic(helpTopic) {
    setWindowTitle(title);
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    // Created without a parent; the label and the button get one when the layout holding them is
    // installed on a window.
    ImageFormImage = new QLabel;
    ImageFormImage->setPixmap(ImageStore().Picture(MaintenancePicture));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    SetButtonPicture(*cmdHelp, 45);
    connect(cmdHelp, &QPushButton::clicked, this, &MaintenanceDialog::cmdHelp_Click);
}

void MaintenanceDialog::cmdHelp_Click() {
    // The topic is asked for at each click through the virtual helpTopic(), so a derived window
    // can change it while open.
    ShowHelpTopic(LoginWindowIfLoaded(), HH_HELP_CONTEXT, helpTopic(), 0);
}

QHBoxLayout* MaintenanceDialog::headingRow(QLabel* heading) {
    QFont font = heading->font();
    font.setBold(true);
    // Scales the current size instead of setting a fixed one: 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    heading->setFont(font);
    auto* row = new QHBoxLayout;
    row->addWidget(ImageFormImage);
    row->addWidget(heading, 1);
    return row;
}

QHBoxLayout* browseRow(QLineEdit* box, QPushButton* browse) {
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(browse);
    return row;
}

QLineEdit* readOnlyBox(const QString& text) {
    auto* box = new QLineEdit;
    SetBoxText(*box, text);
    box->setReadOnly(true);
    return box;
}

void chooseFolderInto(QLineEdit& box) {
    const QString folder = BrowseForFolder();
    if (!folder.isEmpty())
        SetBoxText(box, DisplayPath(folder));
}

QLabel* explanation(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

void CommonDialog::ShowOpen() {
    const QString chosen = desktop().openFileName(QStringLiteral("Open"));
    if (!chosen.isEmpty())
        FileName = chosen;
}

void FillAccountCombo(QComboBox& combo) {
    FillLoginUsernameCombo(combo);
    // Index -1 clears the selection, so an account has to be picked deliberately.
    if (combo.count() > 0)
        combo.setCurrentIndex(-1);
}
