/*
 * Shows the browser windows whose pages hold forms and fills the chosen ones with the current
 * identity. The list is built through a callback, after which the dialog either shows itself or
 * closes. A fill is a FillRun held in m_run: fillNext takes one window, reads its page, has the
 * engine work out the actions and applies them. Each outcome leads back to fillNext, until no
 * window is left and finishRun reports and calls the caller's callback. As page answers come
 * later, they are dropped unless the dialog still exists and m_run is still the run that asked.
 */
#include "formfill/frmSelectBrowserToAutoFill.h"

#include "formfill/clsAutoFormFill.h"
#include "formfill/frmAutoFiller.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/PageBoxes.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "userdb/FormFillerIdentifierLists.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ListControl.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qint32 FillDialogFormId = 16;
constexpr qint32 FillDialogHelpTopic = 11100;
constexpr qint32 FormPicture = 54;
const QString FillErrorMessage = QStringLiteral("Error while Auto Filling forms. AF5423430e.");

} // namespace

// A window chosen for a fill, with what the list showed of it: the values go to the site it was listed at.
struct frmSelectBrowserToAutoFill::ChosenWindow {
    BrowserRef browser;
    // The text of the list row, kept so that reports can name the window even when the list is
    // made again.
    QString entry;
    // Compared by origin with the page that was read, and handed to applyActions as the site the
    // values are meant for.
    QUrl site;
    bool endedBefore = false; // its page had stopped working before the fill asked it
};

// One fill: the windows still to fill, in list order, and the identity as it was when the fill began.
struct frmSelectBrowserToAutoFill::FillRun {
    QList<ChosenWindow> windows;
    // A copy, so every window of the run gets the same values even if gFormFillerRecord moves to
    // another identity meanwhile.
    clsFormFillerDataItem identity;
    clsAutoFormFill engine;
    // Called once, by finishRun, with the final value of filled.
    std::function<void(bool)> done;
    bool filled = true;        // every window tried so far was filled
    QStringList reports;       // what was not filled, a line for each window
    bool error = false;        // a page could not be read or nothing on it could be filled
    bool listOutdated = false; // a window went on to another site: the list is made again
};

// The controls and the timer must be ready before Form_Load, because building the list uses the
// list widget and an empty list starts the timer.
frmSelectBrowserToAutoFill::frmSelectBrowserToAutoFill(OpenBrowsers windows)
    : BrowserList(std::make_unique<clsIEURLList>(std::move(windows))) {
    setObjectName(QStringLiteral("frmSelectBrowserToAutoFill"));
    setWindowTitle(QStringLiteral("Select Web Browser(s) to Auto Fill..."));
    createControls();
    // Single shot with a one millisecond delay: listBuilt can return to its caller before
    // CloseSubForm is called from the event loop.
    TimerUnload.setSingleShot(true);
    TimerUnload.setInterval(1);
    connect(&TimerUnload, &QTimer::timeout, this, &frmSelectBrowserToAutoFill::TimerUnload_Timer);
    Form_Load();
}

frmSelectBrowserToAutoFill::~frmSelectBrowserToAutoFill() = default;

void frmSelectBrowserToAutoFill::createControls() {
    // The controls are created without a parent. The layout installed on the dialog makes them its
    // children, so Qt deletes them along with it.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ImageFormMainImage = new QLabel;
    Label1 = new QLabel(QStringLiteral(
        "The Auto Form Filler has found the following Web Pages that contain forms. Check the ones you would like to "
        "Auto Fill and press the Auto Fill button, or double click the single form you want to fill."));
    Label1->setWordWrap(true);
    top->addWidget(ImageFormMainImage);
    top->addWidget(Label1, 1);
    layout->addLayout(top);
    lsbListOfBRowsersWithForms = new QListWidget;
    layout->addWidget(lsbListOfBRowsersWithForms);
    auto* identity = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Auto Fill Form using identity:"));
    cmbWhichFillSourceDataID = new AutoFillComboBox;
    identity->addWidget(Label2);
    identity->addWidget(cmbWhichFillSourceDataID, 1);
    layout->addLayout(identity);
    auto* buttons = new QHBoxLayout;
    cmdAutoFill = new QPushButton(QStringLiteral("Auto Fill Selected Pages"));
    cmdFillAll = new QPushButton(QStringLiteral("Fill All Forms"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel "));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    for (QPushButton* button : {cmdAutoFill, cmdFillAll, cmdCancel, cmdHelp})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    FitToScreenAboveButtons(*this);
    connect(cmdAutoFill, &QPushButton::clicked, this, &frmSelectBrowserToAutoFill::cmdAutoFill_Click);
    connect(cmdFillAll, &QPushButton::clicked, this, &frmSelectBrowserToAutoFill::cmdFillAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectBrowserToAutoFill::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSelectBrowserToAutoFill::cmdHelp_Click);
    connect(lsbListOfBRowsersWithForms, &QListWidget::itemDoubleClicked, this,
            &frmSelectBrowserToAutoFill::lsbListOfBRowsersWithForms_DblClick);
    connect(cmbWhichFillSourceDataID, &AutoFillComboBox::Click, this,
            &frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_Click);
    connect(cmbWhichFillSourceDataID, &AutoFillComboBox::KeyPress, this,
            &frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_KeyPress);
    connect(cmbWhichFillSourceDataID, &AutoFillComboBox::TextRestore, this,
            &frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_TextRestore);
}

// While the form filler is not loaded no list is made, and the dialog stays hidden, since only
// listBuilt shows it.
void frmSelectBrowserToAutoFill::Form_Load() {
    if (!gFormFillerLoaded)
        return;
    makeList();
}

void frmSelectBrowserToAutoFill::makeList() {
    // Nothing can be chosen from a list still being made.
    setEnabled(false);
    // The dialog is enabled again whatever the list turns out to hold; listBuilt then decides
    // between showing and closing it.
    BrowserList->AFFCheckOpenBrowsersForForms(lsbListOfBRowsersWithForms, [this] {
        setEnabled(true);
        listBuilt();
    });
}

void frmSelectBrowserToAutoFill::listBuilt() {
    // Also reached when finishRun has the list made again, so a dialog already on screen closes
    // too once no page with forms is left.
    if (lsbListOfBRowsersWithForms->count() == 0) {
        // A confirm or prompt of any page keeps every page from answering.
        if (const BrowserWindow* holding = windowWithBox(nullptr))
            MsgBox(QStringLiteral("No web page can be looked at for Forms to fill while a box waits for your answer. "
                                  "%1, then try again.")
                       .arg(answerBoxFirst(*holding)),
                   mb::Exclamation);
        else
            MsgBox(QStringLiteral("There are no web pages with Forms to fill open."), mb::Exclamation);
        TimerUnload.start();
        return;
    }
    show();
    SetSelectBrowserImages();
    ComboBoxList list(*cmbWhichFillSourceDataID);
    FillPersonalRecordIdentifierCombo(list);
    // Filling the combo box does not choose an identity; the text is set to the one
    // gFormFillerRecord holds, which is the one a fill uses.
    cmbWhichFillSourceDataID->setText(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier);
}

void frmSelectBrowserToAutoFill::SetSelectBrowserImages() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    ImageFormMainImage->setPixmap(ImageStore().Picture(FormPicture));
}

void frmSelectBrowserToAutoFill::TimerUnload_Timer() {
    TimerUnload.stop();
    CloseSubForm(FillDialogFormId, true);
}

// Moves gFormFillerRecord to the identity picked, which is where currentIdentity later reads the
// values. A name that is not found gets a message and a rebuilt list; an empty one that is not
// found passes without a message.
void frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_Click() {
    ResetInactivityTimer();
    const QString identifier = cmbWhichFillSourceDataID->text();
    if (!GoToPersonalRecordByIdentifier(gFormFillerRecord, identifier) && !identifier.isEmpty()) {
        MsgBox(
            QStringLiteral("FF Error with Database as Service not found! 568684684\r\nWill rebuild the Service list!"),
            mb::Critical);
        ComboBoxList list(*cmbWhichFillSourceDataID);
        FillPersonalRecordIdentifierCombo(list);
    }
    // Runs after a failed lookup as well, so the box shows the identity that a fill would use and
    // not the name that was not found.
    cmbWhichFillSourceDataID->setText(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier);
    // The form filler shows the identity that edit, remove and the next fill act on.
    if (auto* window = dynamic_cast<frmAutoFiller*>(MainWindowIfLoaded(MainWindowId::FormFiller)))
        window->ShowCurrentFormFillerRecord();
}

// KeyAscii is a reference, so the sender of the signal sees the 0 that replaces a character
// IsInvalidNameChar rejects.
void frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_KeyPress(qint16& KeyAscii) {
    if (IsInvalidNameChar(QString(QChar(KeyAscii))))
        KeyAscii = 0;
}

// Drops what was typed and puts back the identifier of the record that is current.
void frmSelectBrowserToAutoFill::cmbWhichFillSourceDataID_TextRestore() {
    cmbWhichFillSourceDataID->setText(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier);
}

// Copies the current record's personal details into the form the engine takes. The assignment
// through the base type fills only the inherited fields, so the two phone options, which have
// other names in the item, are copied one by one after it.
clsFormFillerDataItem frmSelectBrowserToAutoFill::currentIdentity() {
    const FormFillerPersonalDetails& p = gFormFillerRecord.PersonalDetails;
    clsFormFillerDataItem item;
    static_cast<FormFillerPersonalDetails&>(item.PersonalDetails) = p;
    item.PersonalDetails.DaytimeNumber = p.DaytimePhoneOption;
    item.PersonalDetails.EvenigNumber = p.EveningPhoneOption;
    return item;
}

// Turns the chosen rows into a run and starts it. With rows 0 and 2 of three ticked, TickedEntries
// gives 0 and 2, AllEntries gives 0, 1 and 2, and CurrentEntry gives the current row whatever its
// tick. When nothing is ticked, a message is shown and done is dropped without being called.
void frmSelectBrowserToAutoFill::AutoFillSelectedBrowsers(qint32 mode, std::function<void(bool)> done) {
    QList<int> entries;
    for (int i = 0; i < lsbListOfBRowsersWithForms->count(); ++i) {
        const bool ticked = lsbListOfBRowsersWithForms->item(i)->checkState() == Qt::Checked;
        if (mode == AllEntries || (mode == TickedEntries && ticked) ||
            (mode == CurrentEntry && i == lsbListOfBRowsersWithForms->currentRow()))
            entries << i;
    }
    if (mode == TickedEntries && entries.isEmpty()) {
        MsgBox(QStringLiteral("You have not selected any Web Forms to Auto Fill. To do so, either tick the check box "
                              "for each web form or double click the single web form you want to fill."),
               mb::Exclamation);
        return;
    }
    auto run = std::make_shared<FillRun>();
    run->identity = currentIdentity();
    run->done = std::move(done);
    for (int i : entries) {
        const QListWidgetItem* entry = lsbListOfBRowsersWithForms->item(i);
        // The row's user data holds the number under which BrowserList knows the window. Both
        // lookups below need that number, not the row's position.
        const auto n = qint16(entry->data(Qt::UserRole).toInt());
        run->windows.append(
            {BrowserList->AFFGetReferenceToBrowser(n), entry->text(), QUrl(BrowserList->AFFGetListedAddress(n))});
    }
    // Must be set before fillNext, which reads it. From here until finishRun filling() is true,
    // and the disabled dialog keeps the user from changing the list or starting another fill.
    m_run = run;
    setEnabled(false);
    fillNext();
}

// Handles one window and returns while the page is still to answer; the callbacks carry the run
// on. The local run keeps the FillRun alive for them even after m_run has let go of it.
void frmSelectBrowserToAutoFill::fillNext() {
    const std::shared_ptr<FillRun> run = m_run;
    if (run->windows.isEmpty()) {
        finishRun();
        return;
    }
    ChosenWindow chosen = run->windows.takeFirst();
    // Noted before the page is asked, so that pageFailed can tell a page that had already stopped
    // from one that stops during this fill.
    chosen.endedBefore = chosen.browser.window() && chosen.browser.window()->pageEnded();
    // The dialog can be destroyed while a page is still to answer; the guarded pointer then turns
    // null and the callback returns.
    const QPointer<frmSelectBrowserToAutoFill> self(this);
    chosen.browser.readPage([self, run, chosen](PageReadStatus status, const PageSnapshot& page) {
        if (!self || self->m_run != run)
            return;
        if (status != PageReadStatus::Ok) {
            self->pageFailed(chosen, status);
            return;
        }
        const PageDocument* document = page.document(0);
        // Checked before the engine works out any values. A window that only went to another page
        // of the same origin is still filled.
        if (document && !sameOrigin(QUrl(document->address), chosen.site)) {
            self->windowMoved(chosen);
            return;
        }
        const QList<PageAction> actions =
            document ? run->engine.AutoFillWebForm(*document, run->identity) : QList<PageAction>();
        // Covers both a page without a document and one where the engine found nothing to fill. It
        // counts as an error, so the final message is marked critical.
        if (actions.isEmpty()) {
            self->notFilled(chosen.entry + QStringLiteral(": nothing on the page could be recognised, so nothing was "
                                                          "filled there."),
                            true);
            return;
        }
        // The page refuses the values should its document have left the listed site since it was read.
        chosen.browser.applyActions(
            actions, chosen.site, [self, run, chosen](PageReadStatus applied, const QList<PageActionResult>& results) {
                // Checked anew, because the dialog or the run may have ended while the values were
                // being written.
                if (!self || self->m_run != run)
                    return;
                // A refusal is taken to mean that the window left its listed site, so it is tested
                // before pageFilled counts the fields that were missed.
                if (applied != PageReadStatus::Ok)
                    self->pageFailed(chosen, applied);
                else if (anyRefused(results))
                    self->windowMoved(chosen);
                else
                    self->pageFilled(chosen, results);
            });
    });
}

// The common end for a window that gets a report line. The error mark is only ever added, so one
// error makes the whole message critical, and a false filled makes fillAndClose keep the dialog
// open.
void frmSelectBrowserToAutoFill::notFilled(const QString& report, bool error) {
    m_run->reports.append(report);
    m_run->error |= error;
    m_run->filled = false;
    fillNext();
}

// Chooses the report by status and by what was known before the read. The order of the tests
// matters: a page that ended is dealt with first, then an open box, then a closed window, and
// whatever is left is reported as an error.
void frmSelectBrowserToAutoFill::pageFailed(const ChosenWindow& window, PageReadStatus status) {
    // The box may have been answered since: the window asked is named then.
    BrowserWindow* boxShown = nullptr;
    if (status == PageReadStatus::BoxOpen) {
        boxShown = windowWithBox(window.browser.window());
        if (!boxShown)
            boxShown = window.browser.window();
    }
    // No report line is added here, so finishRun may have no message to show, yet filled is false
    // and the dialog stays open.
    if (status == PageReadStatus::PageEnded && !window.endedBefore) {
        // The window told the user as the page ended, of this fill's work on it.
        m_run->filled = false;
        fillNext();
    } else if (status == PageReadStatus::PageEnded) {
        notFilled(window.entry + QStringLiteral(": the page stopped working after the list was made, so nothing was "
                                                "filled there. Reload it to fill it."),
                  false);
    } else if (boxShown) {
        notFilled(window.entry + QStringLiteral(": a box waits for your answer, so nothing was filled there. %1, "
                                                "then fill the page again.")
                                     .arg(answerBoxFirst(*boxShown)),
                  false);
    } else if (status == PageReadStatus::WindowClosed || status == PageReadStatus::BoxOpen) {
        // BoxOpen gets this far only when no window showing a box was found and the reference no
        // longer gives a window either.
        notFilled(window.entry + QStringLiteral(": Selected Browser no longer open."), false);
    } else {
        notFilled(window.entry + QStringLiteral(": the page could not be read or filled."), true);
    }
}

// The report uses the old entry text, the name the user chose the window by. Setting listOutdated
// makes finishRun build a new list after the message.
void frmSelectBrowserToAutoFill::windowMoved(const ChosenWindow& window) {
    m_run->listOutdated = true;
    notFilled(QStringLiteral("The window listed as %1 has gone on to another site since the list was made, so nothing "
                             "was filled there.")
                  .arg(window.entry),
              false);
}

// A page that changed after it was read keeps some fields, or all, from being filled; the user is told,
// and the dialog stays so that the page can be filled again.
void frmSelectBrowserToAutoFill::pageFilled(const ChosenWindow& window, const QList<PageActionResult>& results) {
    // Counts whatever is not Done: with five results of which two failed, the report says 2 of the
    // 5 fields could not be filled, and the window counts as not filled.
    const auto missed = std::count_if(results.cbegin(), results.cend(), [](const PageActionResult& result) {
        return result.outcome != PageActionOutcome::Done;
    });
    // This test must come first: with no results at all, missed is 0 and equals the size too, and
    // the next branch would report a failure.
    if (missed == 0)
        fillNext();
    else if (missed == results.size())
        notFilled(window.entry + QStringLiteral(": none of the fields to fill on the page could be filled. The page "
                                                "may have changed while it was being filled."),
                  true);
    else
        notFilled(window.entry + QStringLiteral(": %1 of the %2 fields to fill on the page could not be filled. The "
                                                "page may have changed while it was being filled; check it before "
                                                "you send it.")
                                     .arg(missed)
                                     .arg(results.size()),
                  false);
}

// Every chosen window has been tried: one message tells of each where something was not filled.
void frmSelectBrowserToAutoFill::finishRun() {
    // m_run is emptied before the message and the callback, so filling() is already false when
    // either of them runs. The local pointer keeps the reports and the callback alive to the end.
    const std::shared_ptr<FillRun> run = std::exchange(m_run, nullptr);
    setEnabled(true);
    if (!run->reports.isEmpty()) {
        QStringList lines = run->reports;
        if (run->error)
            lines.prepend(FillErrorMessage);
        if (run->listOutdated)
            lines.append(QStringLiteral("The list now shows the pages open at this moment."));
        // Critical when a window reported an error, as when nothing on its page was recognised;
        // closed or moved windows alone give the milder icon.
        MsgBox(lines.join(QStringLiteral("\r\n")), run->error ? mb::Critical : mb::Exclamation);
    }
    if (run->done)
        run->done(run->filled);
    // Only windowMoved sets listOutdated, and it makes filled false too, so the list is never
    // rebuilt in a dialog that the callback of fillAndClose has just closed.
    if (run->listOutdated)
        makeList();
}

// The dialog closes only when every window was filled. After a partial fill it stays, so the user
// can try the rest again.
void frmSelectBrowserToAutoFill::fillAndClose(qint32 mode) {
    // A second run would replace m_run, and the answers still due to the first would then be
    // dropped with its windows left untried.
    if (filling())
        return;
    AutoFillSelectedBrowsers(mode, [](bool filled) {
        if (filled)
            CloseSubForm(FillDialogFormId, true);
    });
}

void frmSelectBrowserToAutoFill::cmdAutoFill_Click() {
    fillAndClose(TickedEntries);
}

void frmSelectBrowserToAutoFill::cmdFillAll_Click() {
    fillAndClose(AllEntries);
}

// The double click has already made its row the current one, which is how CurrentEntry finds it;
// the tick boxes play no part.
void frmSelectBrowserToAutoFill::lsbListOfBRowsersWithForms_DblClick() {
    fillAndClose(CurrentEntry);
}

void frmSelectBrowserToAutoFill::cmdCancel_Click() {
    CloseSubForm(FillDialogFormId, true);
}

void frmSelectBrowserToAutoFill::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, FillDialogHelpTopic, 0);
}
