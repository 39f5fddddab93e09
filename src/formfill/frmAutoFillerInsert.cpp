/*
 * Fills the editor's controls from gFormFillerRecord or blanks them, checks what the user typed
 * and writes it back through the data layer. gInsertEditMode picks the path when the window is
 * built: 1 inserts a new record, 0 amends the current one. CurrentPage decides the kind of record,
 * since pages 1 to 3 share one identity and page 4 holds one card. Confirm runs cmdSaveExit_Click
 * and saveRecord, then sets Saved so that closing asks nothing. Cancel, Escape and the close box
 * meet in closeEvent, which may ask about lost changes and stays open when KeepOpen is set.
 */
#include "formfill/frmAutoFillerInsert.h"

#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "formfill/frmAutoFiller.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "userdb/FormFillerNavigation.h"
#include "widgets/MultiLineBox.h"
#include "widgets/TypingLimit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <limits>

namespace {

// Keys into txtInfo. They must match the codes given to newBox when the pages are built, because
// at() throws for a code that has no box.
constexpr int IdentifierBox = 25;
constexpr int CardIdentifierBox = 109;
constexpr int AgeBox = 21;
constexpr qint32 IdentityHelpTopic = 4100;
constexpr qint32 CardHelpTopic = 4300;
constexpr int Backspace = 8;
constexpr int YesNoQuestion = mb::YesNo + mb::Question;
const QString UnableToInsert = QStringLiteral("Unable to insert new Record!");

// A box and the member it edits.
template <class Part> struct BoxMember {
    // Part ties each table to one section of the record, so a card member cannot be applied to the
    // personal details: that would not compile.
    int code;
    QString Part::*member;
};

using Personal = FormFillerPersonalDetails;
using Card = FormFillerCardDetails;
using Misc = FormFillerMiscDetails;

// One table drives loading, storing and comparing, so a row added here takes part in all three.
// Its code also needs a box on a page, or txtInfo.at() throws. Age is left out because it is a
// number and needs its own conversion; the members shown in lists are in listMembers.
constexpr BoxMember<Personal> PersonalBoxes[] = {
    {25, &Personal::Personal_Record_Identifier},
    {1, &Personal::First_Name},
    {19, &Personal::Middle_Initial},
    {16, &Personal::Last_Name},
    {12, &Personal::Company_Name},
    {15, &Personal::Web_Site},
    {2, &Personal::email},
    {9203, &Personal::Phone_AreaCode2},
    {9103, &Personal::Phone_AreaCode1},
    {3, &Personal::Phone},
    {9204, &Personal::Work_Phone_AreaCode2},
    {9104, &Personal::Work_Phone_AreaCode1},
    {4, &Personal::Work_Phone},
    {9205, &Personal::Mobile_AreaCode2},
    {9105, &Personal::Mobile_AreaCode1},
    {5, &Personal::Mobile},
    {9220, &Personal::Fax_Number_AreaCode2},
    {9120, &Personal::Fax_Number_AreaCode1},
    {20, &Personal::Fax_Number_Main},
    {24, &Personal::Flat_Number},
    {23, &Personal::Property_Number},
    {22, &Personal::Property_Name},
    {6, &Personal::Address1},
    {7, &Personal::Address2},
    {8, &Personal::Town},
    {9, &Personal::City},
    {30, &Personal::County},
    {17, &Personal::State},
    {9010, &Personal::Postcode_2},
    {10, &Personal::Postcode},
};
constexpr BoxMember<Misc> MiscBoxes[] = {{202, &Misc::Misc_1}, {203, &Misc::Misc_2}, {204, &Misc::Misc_3}};
constexpr BoxMember<Card> CardBoxes[] = {
    {109, &Card::Card_Identifier}, {101, &Card::Issuing_Bank},    {102, &Card::Card_Type},
    {103, &Card::Name_on_Card},    {104, &Card::Card_Number},     {105, &Card::Issue},
    {108, &Card::Validation_Code}, {110, &Card::Bank_Contant_No}, {111, &Card::Pin_Number},
};

// A number of zero or more gets a leading space in the place of a sign: 42 becomes " 42" and -1
// stays "-1". The padding does no harm later, because the age is compared and stored as a number.
QString ageText(qint16 age) {
    return age >= 0 ? QStringLiteral(" ") + QString::number(age) : QString::number(age);
}

// The tab the form filler shows, as a page: the editor starts there.
qint16 formFillerPage() {
    // The cast gives null when the form filler is not loaded, and the editor then starts at page
    // 1. Tabs count from 0 and pages from 1, so tab index 3 is the card page.
    auto* window = dynamic_cast<frmAutoFiller*>(MainWindowIfLoaded(MainWindowId::FormFiller));
    return window ? qint16(window->SSTab2->currentIndex() + 1) : 1;
}

} // namespace

frmAutoFillerInsert::frmAutoFillerInsert() {
    setObjectName(QStringLiteral("frmAutoFillerInsert"));
    // Must come first: the two calls below use the buttons, boxes and lists that it creates.
    createControls();
    LoadButtonImages();
    Saved = false;
    InitInsertOrEdit();
}

void frmAutoFillerInsert::LoadButtonImages() {
    const frmImages& images = ImageStore();
    setWindowIcon(images.Picture(frmImages::ProgramIcon));
    cmdForward->setIcon(images.Picture(31));
    cmdBack->setIcon(images.Picture(30));
    cmdSaveExit->setIcon(images.Picture(50));
    cmdCancel->setIcon(images.Picture(51));
    cmdHelp->setIcon(images.Picture(45));
}

// CurrentPage has to be set before the title is chosen, because cardRecord() reads it.
void frmAutoFillerInsert::InitInsertOrEdit() {
    const qint16 startPage = formFillerPage();
    if (gInsertEditMode != 1) {
        // Editing opens on the very page the form filler shows, so tab 3 leads to page 3 of the
        // same identity.
        CurrentPage = startPage;
        FFRecordToForm(gFormFillerRecord);
        ShowPage(CurrentPage);
        setWindowTitle(cardRecord() ? QStringLiteral("Edit Current Credit Card Record")
                                    : QStringLiteral("Edit Current Identity Record"));
        return;
    }
    ClearAllFields();
    // A new identity starts at its first page even when the form filler shows tab 2 or 3. Only tab
    // 4 leads to a new card.
    CurrentPage = startPage == CardPage ? CardPage : 1;
    setWindowTitle(cardRecord() ? QStringLiteral("Insert New Credit Card Record")
                                : QStringLiteral("Insert New Identity Record"));
    ShowPage(CurrentPage);
}

// Codes 1 and 4 go forward, 2 and 3 go back, and any other code shows the same page again unless
// the page is out of range.
void frmAutoFillerInsert::NavigatePage(qint32 code) {
    ResetInactivityTimer();
    if (code == 1 || code == 4)
        ++CurrentPage;
    else if (code == 2 || code == 3)
        --CurrentPage;
    // Wraps within the three identity pages: 3 forward gives 4, which becomes 1, and 1 back gives
    // 0, which becomes 3. The card page is never reached this way, so paging cannot turn an
    // identity into a card.
    if (CurrentPage > 3)
        CurrentPage = 1;
    else if (CurrentPage < 1)
        CurrentPage = 3;
    ShowPage(CurrentPage);
}

void frmAutoFillerInsert::HideAllPages() {
    for (int page = 1; page <= CardPage; ++page)
        framepage[page]->setVisible(false);
}

void frmAutoFillerInsert::ShowPage(qint16 page) {
    // Hiding everything first leaves one page visible at most, and none when the number is refused
    // below.
    HideAllPages();
    // The check guards the array index: framepage[0] is null and there is no element after 4.
    if (page < 1 || page > CardPage) {
        MsgBox(QStringLiteral("Undefined Page number! 234200"), mb::Critical);
        return;
    }
    framepage[page]->setVisible(true);
    if (gInsertEditMode != 0 && gInsertEditMode != 1)
        return;
    // A card has a single page, so paging is hidden there. On identity pages Back is off at page 1
    // and Forward at page 3, which keeps the buttons from reaching the wrap in NavigatePage.
    cmdBack->setVisible(page != CardPage);
    cmdForward->setVisible(page != CardPage);
    cmdBack->setEnabled(page == 2 || page == 3);
    cmdForward->setEnabled(page == 1 || page == 2);
}

void frmAutoFillerInsert::ClearAllFields() {
    for (auto& [code, box] : txtInfo)
        box->clear();
    txtComments->clear();
    for (QComboBox* combo : {cmbDOB[0], cmbDOB[1], cmbDOB[2], cmbSex, cmbTitle, cmbStartDate[0], cmbStartDate[1],
                             cmbExpiryDate[0], cmbExpiryDate[1]})
        combo->setEditText(QString());
}

// Returns pointers into rec, not copies: rec must outlive the result, and a temporary must not be
// passed. FFRecordToForm, HasFFRecordChanged and comboLimit share this pairing, so a list and its
// member are matched in one place for them. FormToFFRecord assigns the lists by name and has to be
// kept in step.
std::array<std::pair<QComboBox*, const QString*>, 10>
frmAutoFillerInsert::listMembers(const FormFillerRecord& rec) const {
    const FormFillerPersonalDetails& p = rec.PersonalDetails;
    const FormFillerCardDetails& c = rec.CreditCardDetails;
    return {{
        {cmbSex, &p.Sex},
        {cmbDOB[0], &p.Date_of_Birth_D},
        {cmbDOB[1], &p.Date_of_Birth_M},
        {cmbDOB[2], &p.Date_of_Birth_Y},
        {cmbTitle, &p.Title},
        {cmbStartDate[0], &c.Start_Date},
        {cmbStartDate[1], &c.Start_Date_Year},
        {cmbExpiryDate[0], &c.Expiry_Date},
        {cmbExpiryDate[1], &c.Expiry_Date_Year},
        {cmbCountry, &p.Country},
    }};
}

void frmAutoFillerInsert::FFRecordToForm(const FormFillerRecord& rec) {
    // Values stored by a conversion or an import may be longer than a box lets a user type: shown whole, so
    // nothing the user did not change is cut.
    for (const auto& field : PersonalBoxes)
        ShowWholeText(*txtInfo.at(field.code), rec.PersonalDetails.*field.member);
    for (const auto& field : MiscBoxes)
        ShowWholeText(*txtInfo.at(field.code), rec.MiscDeatils.*field.member);
    for (const auto& field : CardBoxes)
        ShowWholeText(*txtInfo.at(field.code), rec.CreditCardDetails.*field.member);
    ShowWholeText(*txtInfo.at(AgeBox), ageText(rec.PersonalDetails.Age));
    txtComments->setText(rec.MiscDeatils.Comments);
    // Each setEditText runs combo_Change, which takes its limit from gFormFillerRecord and not
    // from rec. Long stored values survive because InitInsertOrEdit passes that same record.
    for (const auto& [combo, member] : listMembers(rec))
        combo->setEditText(*member);
}

// Rounds to a whole number, with halves going to the even neighbour in the default rounding mode:
// 34.5 gives 34 and 35.5 gives 36.
std::optional<qint16> frmAutoFillerInsert::ageValue() const {
    const double age = std::nearbyint(Val(txtInfo.at(AgeBox)->text()));
    // The range is tested while the value is still a double, because converting one that does not
    // fit in 16 bits is undefined. An age of 40000 gives no value, as the largest is 32767.
    if (age < std::numeric_limits<qint16>::min() || age > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(age);
}

// Only the section of the page's kind is written; the other kind in rec stays as the caller passed
// it. Pages 1, 2 and 3 give the same result, since all three are stored together.
bool frmAutoFillerInsert::FormToFFRecord(FormFillerRecord& rec, qint16 page) const {
    if (page == CardPage) {
        for (const auto& field : CardBoxes)
            rec.CreditCardDetails.*field.member = txtInfo.at(field.code)->text();
        FormFillerCardDetails& c = rec.CreditCardDetails;
        c.Start_Date = cmbStartDate[0]->currentText();
        c.Start_Date_Year = cmbStartDate[1]->currentText();
        c.Expiry_Date = cmbExpiryDate[0]->currentText();
        c.Expiry_Date_Year = cmbExpiryDate[1]->currentText();
        return true;
    }
    // Read before anything is assigned, so that a refused age leaves rec untouched.
    const std::optional<qint16> age = ageValue();
    if (!age)
        return false;
    for (const auto& field : PersonalBoxes)
        rec.PersonalDetails.*field.member = txtInfo.at(field.code)->text();
    for (const auto& field : MiscBoxes)
        rec.MiscDeatils.*field.member = txtInfo.at(field.code)->text();
    rec.MiscDeatils.Comments = txtComments->text();
    FormFillerPersonalDetails& p = rec.PersonalDetails;
    p.Age = *age;
    p.Title = cmbTitle->currentText();
    p.Sex = cmbSex->currentText();
    p.Date_of_Birth_D = cmbDOB[0]->currentText();
    p.Date_of_Birth_M = cmbDOB[1]->currentText();
    p.Date_of_Birth_Y = cmbDOB[2]->currentText();
    p.Country = cmbCountry->currentText();
    return true;
}

// Both kinds are compared whatever the page. This works because FFRecordToForm filled all the
// controls from the same record, so the kind the user cannot reach still matches it.
bool frmAutoFillerInsert::HasFFRecordChanged() const {
    const FormFillerRecord& rec = gFormFillerRecord;
    // Generic over the table, so that one loop serves the personal, miscellaneous and card
    // members.
    const auto differs = [this](const auto& boxes, const auto& part) {
        for (const auto& field : boxes) {
            if (txtInfo.at(field.code)->text() != part.*field.member)
                return true;
        }
        return false;
    };
    if (differs(PersonalBoxes, rec.PersonalDetails) || differs(MiscBoxes, rec.MiscDeatils) ||
        differs(CardBoxes, rec.CreditCardDetails) || txtComments->text() != rec.MiscDeatils.Comments)
        return true;
    // Compared as numbers, so the leading space from ageText is no change. The typed value is not
    // rounded first.
    if (Val(txtInfo.at(AgeBox)->text()) != rec.PersonalDetails.Age)
        return true;
    for (const auto& [combo, member] : listMembers(rec)) {
        if (combo->currentText() != *member)
            return true;
    }
    return false;
}

bool frmAutoFillerInsert::anyFieldFilled() const {
    for (const auto& [code, box] : txtInfo) {
        if (!box->text().isEmpty())
            return true;
    }
    if (!txtComments->text().isEmpty())
        return true;
    for (const QComboBox* combo : {cmbSex, cmbDOB[0], cmbDOB[1], cmbDOB[2], cmbTitle, cmbStartDate[0], cmbStartDate[1],
                                   cmbExpiryDate[0], cmbExpiryDate[1]}) {
        if (!combo->currentText().isEmpty())
            return true;
    }
    return false;
}

// Only decides, through KeepOpen; closing is left to closeEvent. When nothing was changed or
// filled, the test before && fails and no question appears. In a mode other than 0 or 1 it never
// asks.
void frmAutoFillerInsert::ConfirmDiscardAndClose() {
    KeepOpen = false;
    const QString question = QStringLiteral("You have made unsaved changes to the current record which will be lost "
                                            "if you close now. Are you sure?");
    if (gInsertEditMode == 0) {
        // The second button, No, is the default here, so a hasty Enter keeps the edits. The
        // question for a new record below names no default.
        if (HasFFRecordChanged() && MsgBox(question, YesNoQuestion + mb::DefaultButton2) == mb::No)
            KeepOpen = true;
    } else if (gInsertEditMode == 1) {
        if (anyFieldFilled() && MsgBox(question, YesNoQuestion) == mb::No)
            KeepOpen = true;
    }
}

// gClosingWithoutPrompts skips the question entirely, and Saved skips it after a successful save.
void frmAutoFillerInsert::closeEvent(QCloseEvent* event) {
    if (!gClosingWithoutPrompts) {
        KeepOpen = false;
        if (!Saved)
            ConfirmDiscardAndClose();
        if (KeepOpen) {
            event->ignore();
            return;
        }
    }
    // QDialog::closeEvent calls reject() on a visible dialog. The flag tells our reject() to
    // finish the job; without it reject() would call close() again and the two would go round in
    // circles.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

// Escape arrives here with m_closing false and is turned into close(), so the question in
// closeEvent comes first. The second call, made from inside closeEvent, really hides the dialog.
void frmAutoFillerInsert::reject() {
    if (m_closing)
        QDialog::reject();
    else
        close();
}

void frmAutoFillerInsert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Indexed by page; the leading 0 only fills the unused place. Page 3 starts at box 202, since
    // the comments box is not in txtInfo.
    static constexpr int FirstField[] = {0, IdentifierBox, 24, 202, CardIdentifierBox};
    if (CurrentPage >= 1 && CurrentPage <= CardPage)
        txtInfo.at(FirstField[CurrentPage])->setFocus();
}

void frmAutoFillerInsert::cmdBack_Click() {
    NavigatePage(2);
}

void frmAutoFillerInsert::cmdForward_Click() {
    NavigatePage(1);
}

void frmAutoFillerInsert::cmdCancel_Click() {
    ResetInactivityTimer();
    close();
}

void frmAutoFillerInsert::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, cardRecord() ? CardHelpTopic : IdentityHelpTopic, 0);
}

// The cleaned text passes a second call without a message, so leaving the box and then confirming
// reports a replacement once.
bool frmAutoFillerInsert::sanitiseIdentifier(int code) {
    QLineEdit* box = txtInfo.at(code);
    QString cleaned;
    if (!SanitiseText(box->text(), cleaned))
        return false;
    MsgBox(QStringLiteral("You have entered some text into an \"Identifier\" field that contains characters "
                          "disallowed in these particular fields.\r\nThe invalid characters have each been replaced "
                          "with the \"-\" character."),
           mb::Exclamation);
    box->setText(cleaned);
    return true;
}

void frmAutoFillerInsert::txtInfo_LostFocus(int Index) {
    if (Index == IdentifierBox || Index == CardIdentifierBox)
        sanitiseIdentifier(Index);
}

// The message comes first, so that the focus is set after it has been dismissed.
void frmAutoFillerInsert::refuseAt(const QString& message, int code) {
    MsgBox(message, mb::Exclamation);
    showControl(txtInfo.at(code));
}

void frmAutoFillerInsert::showControl(QWidget* control) {
    // A control that lies on none of the pages leaves CurrentPage as it was. Example: confirming
    // on page 3 with an empty Record Identifier turns back to page 1, where box 25 is.
    for (qint16 page = 1; page <= CardPage; ++page) {
        if (framepage[page]->isAncestorOf(control))
            CurrentPage = page;
    }
    ShowPage(CurrentPage);
    control->setFocus();
}

void frmAutoFillerInsert::cmdSaveExit_Click() {
    ResetInactivityTimer();
    try {
        const bool card = cardRecord();
        const int identifierBox = card ? CardIdentifierBox : IdentifierBox;
        // Pasted text is held to the identifier rule here too, whether or not the box was left.
        sanitiseIdentifier(identifierBox);
        const QString identifier = txtInfo.at(identifierBox)->text();
        if (identifier.isEmpty()) {
            refuseAt(card ? QStringLiteral("You cannot enter a Credit Card record without a entering a unique 'Credit "
                                           "Card Identifier'.")
                          : QStringLiteral("You cannot enter an Identity record without a entering a unique 'Record "
                                           "Identifier'."),
                     identifierBox);
            return;
        }
        if (gInsertEditMode == 1) {
            if (card ? CardIdentifierExists(identifier) : PersonalRecordIdentifierExists(identifier)) {
                refuseAt(card ? QStringLiteral("An Credit Card record already exists with the same 'Card "
                                               "Identifier'.\r\nPlease enter a different, unique 'Card Identifier'.")
                              : QStringLiteral("An Identity record already exists with the same 'Record "
                                               "Identifier'.\r\nPlease enter a different, unique 'Record "
                                               "Identifier'."),
                         identifierBox);
                return;
            }
        } else if (gInsertEditMode == 0) {
            // Tested before the duplicate search, so an untouched record is never looked up or
            // written.
            if (!HasFFRecordChanged()) {
                MsgBox(QStringLiteral("There are no changed details to save!"), mb::Exclamation);
                return;
            }
            const QString stored = card ? gFormFillerRecord.CreditCardDetails.Card_Identifier
                                        : gFormFillerRecord.PersonalDetails.Personal_Record_Identifier;
            // A change of letter case alone is never searched for: the record would find itself.
            if (identifier.toUpper() != stored.toUpper() &&
                (card ? CardIdentifierExists(identifier) : PersonalRecordIdentifierExists(identifier))) {
                refuseAt(card ? QStringLiteral("You have edited the 'Card Identifier' field and your new name "
                                               "already exists for another record.\r\nPlease enter a different, "
                                               "unique 'Card Identifier'.")
                              : QStringLiteral("You have edited the 'Record Identifier' field and your new name "
                                               "already exists for another record.\r\nPlease enter a different, "
                                               "unique 'Record Identifier'."),
                         identifierBox);
                return;
            }
        } else {
            MsgBox(QStringLiteral("Unspecified Mode! 4539869!"), mb::Critical);
            // Set although nothing was stored, so that close() goes through without a question.
            Saved = true;
            close();
            return;
        }
        // saveRecord returns false when the age, a field length or the data layer stopped it. The
        // editor then stays open with the typed text.
        if (!saveRecord())
            return;
        MsgBox(gInsertEditMode == 1 ? QStringLiteral("Record Inserted!") : QStringLiteral("Record Amended!"),
               mb::Information);
        // Must precede close(): for a new record the boxes are still filled, and closeEvent would
        // otherwise ask about unsaved changes.
        Saved = true;
        close();
    } catch (const RuntimeError&) {
        MsgBox(UnableToInsert, mb::Critical);
    }
}

bool frmAutoFillerInsert::saveRecord() {
    const bool card = cardRecord();
    // Starting from a full copy carries the members that no control edits into an update, and
    // keeps the other kind of record as it was.
    FormFillerRecord rec = gFormFillerRecord;
    if (gInsertEditMode == 1) {
        // A new record starts blank: nothing of the record shown before, not even the members no box edits.
        if (card) {
            rec.CreditCardDetails = FormFillerCardDetails();
        } else {
            rec.PersonalDetails = FormFillerPersonalDetails();
            rec.MiscDeatils = FormFillerMiscDetails();
        }
    }
    if (!FormToFFRecord(rec, CurrentPage)) {
        MsgBox(UnableToInsert, mb::Critical);
        return false;
    }
    // Needs rec already filled from the controls, and comes before any write to the database.
    if (!fieldsFitStorage(rec))
        return false;
    qint32 status = 0;
    if (gInsertEditMode == 1)
        status = card ? InsertCreditCardRecord(rec) : InsertPersonalRecord(rec);
    else
        status = card ? UpdateCreditCardRecord(rec) : UpdatePersonalRecord(rec);
    // The data layer has reported a failure; the shown record keeps its stored values.
    if (status != 0)
        return false;
    gFormFillerRecord = rec;
    return true;
}

// A new record has no stored value, so the plain typing limit holds. When editing, the stored
// length counts too: a title of 20 characters is kept although the limit for typing is 16.
qsizetype frmAutoFillerInsert::comboLimit(const QComboBox* combo) const {
    const int typingLimit = combo == cmbCountry ? 56 : combo == cmbTitle ? 16 : 8;
    if (gInsertEditMode == 1)
        return typingLimit;
    for (const auto& [list, member] : listMembers(gFormFillerRecord)) {
        if (list == combo)
            return TypingAllowance(typingLimit, member->size());
    }
    return typingLimit;
}

void frmAutoFillerInsert::combo_Change(QComboBox* combo) {
    const qsizetype limit = comboLimit(combo);
    if (combo->currentText().size() <= limit)
        return;
    // Setting the text fires editTextChanged and enters this method again. The nested call ends at
    // the length test: 60 characters in the country list are cut to 56, which is within the limit.
    combo->setEditText(combo->currentText().left(limit));
    QApplication::beep();
}

void frmAutoFillerInsert::combo_KeyPress(QComboBox* combo, qint16& KeyAscii) {
    // Backspace is let through even at the limit, or a full list could not be shortened with it. A
    // zero in KeyAscii tells eventFilter to drop the key.
    if (KeyAscii != Backspace && combo->currentText().size() >= comboLimit(combo)) {
        KeyAscii = 0;
        QApplication::beep();
    }
}

bool frmAutoFillerInsert::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only single printable characters and Backspace are judged. Tab, Enter and control
        // shortcuts pass on, so pasted text is not caught here: combo_Change cuts it in a list,
        // and sanitiseIdentifier cleans it in an identifier box.
        if (typed.size() == 1 && (typed.front().isPrint() || typed.front().unicode() == Backspace)) {
            qint16 keyAscii = qint16(typed.front().unicode());
            if (auto* combo = qobject_cast<QComboBox*>(watched)) {
                combo_KeyPress(combo, keyAscii);
            } else {
                ResetInactivityTimer();
                if (watched == txtInfo.at(IdentifierBox) || watched == txtInfo.at(CardIdentifierBox))
                    keyAscii = IsInvalidNameChar(typed) ? 0 : keyAscii;
            }
            // Returning true stops the key before the control sees it. Only zero is tested, so it
            // does not matter that a character above 0x7FFF turns negative in 16 bits.
            if (keyAscii == 0)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The event is not consumed: it goes on to the base class, and the box still handles its
        // own loss of focus.
        for (int code : {IdentifierBox, CardIdentifierBox}) {
            if (watched == txtInfo.at(code))
                txtInfo_LostFocus(code);
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        ResetInactivityTimer();
    }
    return QDialog::eventFilter(watched, event);
}
