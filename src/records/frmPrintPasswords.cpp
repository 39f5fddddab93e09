/*
 * Prints the user's service records, or saves them as a PDF where no printer is installed. A click
 * on Print leads through a confirmation, the password check and the choice of destination to a
 * listing routine, which is handed the encryption method, the detail level and the font size. That
 * routine works on the dialog through the ServicePrintSurface methods, which supply the document,
 * the printer and the progress display. m_pdfFile links the steps: it decides whether a file is
 * removed after a stop or announced after success. RegisterPrintDialog has to run before the
 * dialog can be opened by number or serve as that surface.
 */
#include "records/frmPrintPasswords.h"

#include "base/PrivateFiles.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/DialogLayout.h"
#include "widgets/OptionGroup.h"
#include "widgets/ScreenFit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr qint32 PrintFormId = 12;
constexpr qint32 PasswordCheckForm = 10;
constexpr qint32 PrintRecordsReason = 4;
constexpr qint32 HelpCommandTopic = 15;
constexpr qint32 HelpTopic = 6200;
// Indexed by the chosen button of OptFontSize, so the order must match the captions there: the
// third button, index 2, gives 12.
constexpr qint16 FontSizes[] = {8, 10, 12, 14};
// The index of "Print all available fields." in optPrintMode, used when no mode is chosen.
constexpr qint32 AllFields = 2;

bool anyPrinterInstalled() {
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty();
}

// A cancelled file dialog returns an empty string, which choosePrinter takes as a refusal. The
// ModalLoop object lives until the dialog has closed.
QString askForPdfFile() {
    const ModalLoop chooser;
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save Password Details as PDF"),
                                        QDir::homePath() + QStringLiteral("/Tarvik Password Details.pdf"),
                                        QStringLiteral("PDF files (*.pdf)"));
}

PrintDestinations gDestinations;
frmPrintPasswords::ListingPrinter gListingPrinter;

// Falls back member by member: replacing choosePdfFile alone leaves the real printer check in
// place. The result is built anew on each call, so a replacement counts from the next print.
PrintDestinations destinations() {
    return {gDestinations.printerInstalled ? gDestinations.printerInstalled : anyPrinterInstalled,
            gDestinations.choosePdfFile ? gDestinations.choosePdfFile : askForPdfFile};
}

QString savedToFile(const QString& file) {
    return QStringLiteral("The password and account details were saved to the file:\r\n") +
           QDir::toNativeSeparators(file) + QStringLiteral("\r\nKeep it in a secure place.");
}

// What a listing lacks because the account's database is damaged; "" when it lacks nothing.
QString leftOutServicesNote() {
    // A count of 1 gives "1 service record ... leaves it out", a count of 3 gives "3 service
    // records ... leaves them out".
    const int count = UnreadableServiceCount();
    if (count <= 0)
        return QString();
    return QStringLiteral("%1 service record%2 of this account could not be read because its User Database is "
                          "damaged: the listing leaves %3 out.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace

frmPrintPasswords::frmPrintPasswords(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik - Print Password Details"));
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    FramePrintMode = new QGroupBox(QStringLiteral("For Each Record Print the following..."));
    optPrintMode = optionGroup<3>(FramePrintMode, {"Print selected main fields only.",
                                                   "Print selected main fields and all other fields that contain "
                                                   "content.",
                                                   "Print all available fields."});
    Label1 =
        new QLabel(QStringLiteral("(Service Name, URL, Username, Password1, Password 2, Pin 1, Pin 2 and Comments)"));
    Label1->setWordWrap(true);
    // Position 1 puts the list of main fields straight after the first item of the group. The cast
    // is not checked at run time, so optionGroup must go on giving the group a QVBoxLayout.
    static_cast<QVBoxLayout*>(FramePrintMode->layout())->insertWidget(1, Label1);
    FrameFontSize = new QGroupBox(QStringLiteral("Font Size (How large the characters are printed)"));
    OptFontSize = optionGroup<4>(FrameFontSize, {"Small (8)", "Medium (10)", "Large (12)", "Largest (14)"});
    cmdPrint = new QPushButton(QStringLiteral("Print"));
    cmdPrint->setToolTip(QStringLiteral("Print Password Information"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdHelp->setToolTip(QStringLiteral("Display Help Pages"));
    cmdDone = new QPushButton(QStringLiteral("Close"));
    cmdDone->setToolTip(QStringLiteral("Close Printing Form"));
    rtbPrinting = new QTextDocument(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FramePrintMode);
    layout->addWidget(FrameFontSize);
    layout->addLayout(splitRow({cmdHelp}, {cmdPrint, cmdDone}));
    FitToScreenAboveButtons(*this);
    // The print mode is chosen first, whichever order the screen fit left the controls in.
    optPrintMode[0]->setFocus();

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintPasswords::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrintPasswords::cmdHelp_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmPrintPasswords::cmdDone_Click);
}

// Defined here because the header merely declares QPrinter and QProgressDialog, and a unique_ptr
// needs the complete type to delete its object.
frmPrintPasswords::~frmPrintPasswords() = default;

QTextDocument& frmPrintPasswords::rtbPrintingRTB() {
    return *rtbPrinting;
}

// Returns the printer set up by choosePrinter, or makes one for the default printer on first use.
// The reference holds until choosePrinter replaces the printer, so it should not be kept from one
// listing to the next.
QPrinter& frmPrintPasswords::currentPrinter() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    return *m_printer;
}

// Without a progress dialog, as when a listing is not started by cmdPrint_Click, there is nothing
// to cancel and composing goes on.
bool frmPrintPasswords::printingProgress(int composed, int services) {
    if (!m_progress)
        return true;
    // Printing is the user's work: the session does not lock while it goes on.
    ResetInactivityTimer();
    // The maximum goes before the value. The dialog is made with a maximum of 1, so setValue(1)
    // against that would count as finished and reset it, even with 40 services to come.
    m_progress->setMaximum(services);
    // A modal progress dialog handles the events that came meanwhile: the windows repaint, Cancel is seen, and the
    // session can end or lock.
    const ModalLoop handlingEvents;
    m_progress->setValue(composed);
    return !m_progress->wasCanceled();
}

void frmPrintPasswords::cmdDone_Click() {
    close();
}

void frmPrintPasswords::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, HelpTopic, 0);
}

// Each step can end the printing, and the order matters: the password is checked before a
// destination is chosen, so a PDF file is not created for someone who fails the check.
void frmPrintPasswords::cmdPrint_Click() {
    ResetInactivityTimer();
    // Each box and window on the way lets the user end the session; nothing of it is printed or told after that.
    const SessionWatch session;
    if (MsgBox(QStringLiteral("Are you sure you want to produce a hardcopy of your password account details?\r\nIf "
                              "you do so it would be advised to keep the print out in a secure place."),
               mb::OKCancel + mb::Exclamation) != mb::OK)
        return;
    // Cleared first so that a success left from an earlier check cannot count if the password
    // window closes without an answer.
    gPasswordCheckResult = 0;
    OpenSubForm(PasswordCheckForm, 1, PrintRecordsReason, true);
    if (session.ended())
        return;
    if (gPasswordCheckResult != 1) {
        MsgBox(QStringLiteral("Sorry.  Cannot print user account details without the correct user password."),
               mb::Exclamation);
        return;
    }
    if (!choosePrinter())
        return;
    // choosePrinter may already have created the PDF file, so a session that ended meanwhile needs
    // the removal as well as the return.
    if (session.ended()) {
        removeUnfinishedFile();
        return;
    }
    // A negative result means that no button is chosen. The mode then falls back to all fields and
    // the size to FontSizes[0], which is 8.
    const qint32 chosenMode = chosenOption(optPrintMode);
    const qint32 mode = chosenMode < 0 ? AllFields : chosenMode;
    const qint32 chosenSize = chosenOption(OptFontSize);
    const qint16 size = FontSizes[chosenSize < 0 ? 0 : chosenSize];
    // While this object exists, printingProgress reports and can cancel. Its range of 0 to 1 holds
    // until the first report brings the number of services.
    m_progress = std::make_unique<QProgressDialog>(QStringLiteral("Printing the password and account details..."),
                                                   QStringLiteral("Cancel"), 0, 1, this);
    m_progress->setWindowTitle(windowTitle());
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(0);
    const qint32 status = (gListingPrinter ? gListingPrinter : PrintAllServiceRecords)(ENC_BLOWFISH, mode, size);
    // Taken down before the message boxes below, which would otherwise compete with an
    // application-modal window.
    m_progress.reset();
    // Any status but 0 counts as an unfinished listing. It ends without a message here, and a PDF
    // file begun for it is removed.
    if (status != 0 || session.ended()) {
        removeUnfinishedFile();
        return;
    }
    const QString leftOut = leftOutServicesNote();
    // An empty path means the listing went to the printer. Success is then not announced, but
    // missing records still are.
    if (m_pdfFile.isEmpty()) {
        if (!leftOut.isEmpty())
            MsgBox(leftOut, mb::Exclamation);
        return;
    }
    if (leftOut.isEmpty())
        MsgBox(savedToFile(m_pdfFile), mb::Information);
    else
        MsgBox(savedToFile(m_pdfFile) + QStringLiteral("\r\n") + leftOut, mb::Exclamation);
}

void frmPrintPasswords::removeUnfinishedFile() {
    // A listing stopped part of the way is no listing; its passwords are not left behind in a file.
    if (!m_pdfFile.isEmpty())
        QFile::remove(m_pdfFile);
}

bool frmPrintPasswords::choosePrinter() {
    const PrintDestinations where = destinations();
    // The dialog can print several times. A path left from an earlier listing would make
    // removeUnfinishedFile delete that finished file when this print is stopped.
    m_pdfFile.clear();
    if (where.printerInstalled()) {
        // Made anew each time, so that PDF settings from an earlier print do not carry over.
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
        return MsgBox(QStringLiteral("About to print password and accout details to default printer. Press OK to "
                                     "continue or Cancel to cancel."),
                      mb::OKCancel + mb::Information) == mb::OK;
    }
    if (MsgBox(QStringLiteral("No printer is installed on this computer.\r\nPress OK to save the password and account "
                              "details to a PDF file instead, or Cancel to cancel."),
               mb::OKCancel + mb::Exclamation) != mb::OK)
        return false;
    const QString file = where.choosePdfFile();
    if (file.isEmpty())
        return false;
    // The listing holds every password: the file is the user's alone from its creation.
    QFile::remove(file);
    // If this fails, m_pdfFile is still empty and the caller simply returns.
    if (!createPrivateFile(file)) {
        MsgBox(QStringLiteral("The file could not be created:\r\n") + QDir::toNativeSeparators(file), mb::Critical);
        return false;
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(file);
    // Set last, once the file exists and the printer points to it. From here on cmdPrint_Click is
    // responsible for removing or announcing the file.
    m_pdfFile = file;
    return true;
}

void RegisterPrintDialog() {
    RegisterSubFormFactory(PrintFormId, [] { return new frmPrintPasswords; });
    SetServicePrintSurface([]() -> ServicePrintSurface& {
        // Makes the dialog on demand, so a listing can be composed before the user has opened it.
        // The cast below throws std::bad_cast if slot 12 holds a window that is not a
        // frmPrintPasswords.
        if (!gSubForms[PrintFormId])
            OpenSubForm(PrintFormId, 0, 0, false);
        return dynamic_cast<frmPrintPasswords&>(*gSubForms[PrintFormId]);
    });
}

void SetPrintDestinations(PrintDestinations destinations) {
    gDestinations = std::move(destinations);
}

void SetListingPrinter(frmPrintPasswords::ListingPrinter printer) {
    gListingPrinter = std::move(printer);
}
