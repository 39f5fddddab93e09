/*
 * Builds the About dialog and clears gAboutBoxOpen when a window opened outside the sub-window
 * manager goes away. The constructor creates the widgets, wires the buttons and ends with
 * Form_Load, which fills in the pictures and the version. Form_Unload is reached through done()
 * while the window is visible and through closeEvent() while it is hidden, so both overrides are
 * needed.
 */
#include "shell/frmAbout.h"

#include "shell/ProgramVersion.h"
#include "shell/SessionState.h"
#include "shell/basBrowserHandling.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

const QString frmAbout::QuenbarWebSite = QStringLiteral("https://www.quenbar.example/");

namespace {

QPlainTextEdit* creditsBox(const QString& text) {
    auto* box = new QPlainTextEdit(text);
    box->setReadOnly(true);
    box->setFixedHeight(64);
    return box;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik - About"));
    lblVersion = new QLabel;
    Image3 = new QLabel;
    Text1 = creditsBox(QStringLiteral("Tarvik keeps the passwords and log-in details of your web services and "
                                      "accounts in encrypted databases, one for each user of this computer."));
    Text2 = creditsBox(QStringLiteral("Program design and development: the Tarvik team. Pictures and icons: "
                                      "Quenbar Graphics."));
    Text3 = creditsBox(QStringLiteral("News and updates of Tarvik are published on its web site. Press the "
                                      "button below to visit it."));
    cmdGoTarvikWebSite = new QPushButton(QStringLiteral("Tarvik Web Site"));
    cmdGoQuenbarWebSite = new QPushButton(QStringLiteral("Quenbar Graphics Web Site"));
    cmdDone = new QPushButton(QStringLiteral("Done"));

    auto* header = new QHBoxLayout;
    header->addWidget(Image3);
    auto* title = new QVBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("<b>Tarvik</b>")));
    title->addWidget(lblVersion);
    header->addLayout(title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Text1);
    layout->addWidget(Text2);
    layout->addWidget(Text3);
    layout->addLayout(splitRow({cmdGoTarvikWebSite, cmdGoQuenbarWebSite}, {cmdDone}));
    FitToScreenAboveButtons(*this);

    connect(cmdGoTarvikWebSite, &QPushButton::clicked, this, &frmAbout::cmdGoTarvikWebSite_Click);
    connect(cmdGoQuenbarWebSite, &QPushButton::clicked, this, &frmAbout::cmdGoQuenbarWebSite_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmAbout::cmdDone_Click);
    Form_Load();
}

// A dynamic property that was never set reads as an invalid QVariant, which toBool() turns into
// false. The manager sets it on the finished window, so it cannot be relied on during construction
// or in Form_Load.
bool frmAbout::OpenedFromOpenFormSub() const {
    return property(OpenedFromManagerProperty).toBool();
}

void frmAbout::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    Image3->setPixmap(ImageStore().Picture(frmImages::Logo));
    lblVersion->setText(ProgramVersionText());
}

void frmAbout::cmdGoTarvikWebSite_Click() {
    OpenURLInBrowser(this, TarvikWebSite);
}

void frmAbout::cmdGoQuenbarWebSite_Click() {
    OpenURLInBrowser(this, QuenbarWebSite);
}

// On a visible dialog close() leads through QDialog::closeEvent and reject() to done(), so the
// button needs no unload call of its own.
void frmAbout::cmdDone_Click() {
    close();
}

// The flag belongs to the modeless window; one opened by the manager must leave it alone, since
// the other may still be open.
void frmAbout::Form_Unload() {
    if (!OpenedFromOpenFormSub())
        gAboutBoxOpen = false;
}

void frmAbout::done(int result) {
    // Runs before the base class hides the dialog, for accepted and rejected results alike.
    Form_Unload();
    QDialog::done(result);
}

void frmAbout::closeEvent(QCloseEvent* event) {
    // A shown window closes through done(); a hidden one (a locked session's) closes here.
    if (!isVisible())
        Form_Unload();
    QDialog::closeEvent(event);
}
