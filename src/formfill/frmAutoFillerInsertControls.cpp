// The identity and card editor's pages, lists and buttons.

#include "formfill/CountryNames.h"
#include "formfill/frmAutoFillerInsert.h"
#include "widgets/MultiLineBox.h"
#include "widgets/ScreenFit.h"
#include "widgets/TypingLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// One row of a page: its caption and its boxes (code, maximum length) left to right.
struct BoxRow {
    const char* caption;
    // Each pair is the box's key in txtInfo and its typing limit. An initializer_list does not own
    // its pairs; these rows are constants at namespace scope, so the pairs live as long as the
    // rows. A row built from a short-lived list would be left pointing at nothing.
    std::initializer_list<std::pair<int, int>> boxes;
};

// The order matters: createPersonalPage places the first three rows, then Sex, Date of Birth and
// Age, then the rest. A row inserted among the first three means changing the split there. Phone
// rows hold two area code boxes followed by the number.
const BoxRow PersonalRows[] = {
    {"First Name", {{1, 152}}},
    {"Middle Initial", {{19, 8}}},
    {"Family / Surname", {{16, 56}}},
    {"Company Name", {{12, 56}}},
    {"Web Address", {{15, 104}}},
    {"E-mail", {{2, 104}}},
    {"Phone", {{9203, 8}, {9103, 8}, {3, 16}}},
    {"Work Phone", {{9204, 8}, {9104, 8}, {4, 16}}},
    {"Mobile", {{9205, 8}, {9105, 8}, {5, 16}}},
    {"Fax Number", {{9220, 8}, {9120, 8}, {20, 16}}},
};
const BoxRow AddressRows[] = {
    {"Flat Number", {{24, 8}}},
    {"Property / House No.", {{23, 8}}},
    {"Property Name", {{22, 24}}},
    {"Address Line 1", {{6, 100}}},
    {"Address Line 2", {{7, 100}}},
    {"Town", {{8, 56}}},
    {"City", {{9, 56}}},
    {"County", {{30, 32}}},
    {"State", {{17, 40}}},
    {"Zip / Post Code", {{9010, 8}, {10, 8}}},
};
constexpr int CommentsLimit = 248;
const BoxRow MiscRows[] = {{"Misc. 1", {{202, 248}}}, {"Misc. 2", {{203, 248}}}, {"Misc. 3", {{204, 248}}}};
// createCardPage splits these after the fifth row, Issue, to put the two date rows in between.
// Adding a row above that point means moving the split.
const BoxRow CardRows[] = {
    {"Issuing Bank", {{101, 50}}},
    {"Card Type", {{102, 50}}},
    {"Name on Card", {{103, 50}}},
    {"Card Number", {{104, 50}}},
    {"Issue", {{105, 8}}},
    {"Verification Code", {{108, 16}}},
    {"Bank Contact Phone No.", {{110, 24}}},
    {"Pin", {{111, 16}}},
};

// Both ends are included, and numbers are padded to two digits: 3 gives "03" and 12 gives "12".
QStringList twoDigitNumbers(int from, int to) {
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return texts;
}

// Both ends are included. The lists filled from this are editable, so a year outside the range can
// still be typed.
QStringList years(int from, int to) {
    QStringList texts;
    for (int year = from; year <= to; ++year)
        texts << QString::number(year);
    return texts;
}

// A caption names the row's first control.
void addRow(QGridLayout* grid, const QString& caption, const QList<QWidget*>& controls) {
    // An empty QGridLayout already counts one row, so the first caption lands in row 1. From then
    // on rowCount() is the next free row.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption);
    // controls must not be empty, since first() needs an element.
    label->setBuddy(controls.first());
    grid->addWidget(label, row, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls)
        line->addWidget(control);
    // The grid belongs to the page, so adding the line to it also gives the controls their parent.
    grid->addLayout(line, row, 1);
}

} // namespace

QLineEdit* frmAutoFillerInsert::newBox(int code, int maxLength) {
    auto* box = new QLineEdit;
    SetTypingLimit(*box, maxLength);
    box->setObjectName(QStringLiteral("txtInfo%1").arg(code));
    box->installEventFilter(this);
    // This entry is how the rest of the editor finds the box. Codes must be unique: a repeated one
    // would replace the earlier box here while that box stayed on the page.
    txtInfo[code] = box;
    return box;
}

QComboBox* frmAutoFillerInsert::newList(const QStringList& entries) {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    // Without this, pressing Enter would add the typed text to the entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(entries);
    // Adding entries to an empty list selects the first one, so the text is blanked to let the
    // field start empty.
    combo->setEditText(QString());
    // Keys reach an editable list through the list itself, which hands them on to its edit field.
    combo->installEventFilter(this);
    // Connected after the blanking above on purpose. combo_Change compares against the list
    // members, and some of those are not assigned yet while the pages are being built.
    connect(combo, &QComboBox::editTextChanged, this, [this, combo] { combo_Change(combo); });
    return combo;
}

namespace {

// Adds the rows from first to last, each box made by newBox(code, maximum length).
void addRows(QGridLayout* grid, const BoxRow* first, const BoxRow* last,
             const std::function<QLineEdit*(int, int)>& newBox) {
    for (const BoxRow* row = first; row != last; ++row) {
        QList<QWidget*> boxes;
        for (const auto& [code, maxLength] : row->boxes)
            boxes.append(newBox(code, maxLength));
        addRow(grid, QString::fromUtf8(row->caption), boxes);
    }
}

} // namespace

QGroupBox* frmAutoFillerInsert::createPersonalPage() {
    auto* page = new QGroupBox(QStringLiteral("Personal Details"));
    auto* grid = new QGridLayout(page);
    // addRows is a free function and cannot reach the private newBox, so it is handed this
    // wrapper.
    const auto box = [this](int code, int maxLength) { return newBox(code, maxLength); };
    // The box comes first because addRow ties the caption to the first control; the label beside
    // it is only a hint.
    addRow(grid, QStringLiteral("Record Identifier"),
           {newBox(25, 56), new QLabel(QStringLiteral("(Mandatory - Must be unique)"))});
    grid->addWidget(new QLabel(QStringLiteral("Each Identity Record must have an identifier")), grid->rowCount(), 1);
    cmbTitle = newList({QStringLiteral("Mr."), QStringLiteral("Miss"), QStringLiteral("Mrs."), QStringLiteral("Dr."),
                        QStringLiteral("Master")});
    addRow(grid, QStringLiteral("Title"), {cmbTitle});
    // First name, middle initial and surname, which belong between Title and Sex.
    addRows(grid, std::begin(PersonalRows), std::begin(PersonalRows) + 3, box);
    cmbSex = newList({QStringLiteral("Male"), QStringLiteral("Female")});
    addRow(grid, QStringLiteral("Sex"), {cmbSex});
    // Day, month and year, the order in which listMembers and FormToFFRecord use the three places.
    cmbDOB = {newList(twoDigitNumbers(1, 31)), newList(twoDigitNumbers(1, 12)), newList(years(1920, 2006))};
    addRow(grid, QStringLiteral("Date of Birth"), {cmbDOB[0], cmbDOB[1], cmbDOB[2]});
    // The limit of 8 characters does not bound the number: 99999 can be typed, and ageValue
    // refuses it when the record is saved.
    addRow(grid, QStringLiteral("Age"), {newBox(21, 8)});
    addRows(grid, std::begin(PersonalRows) + 3, std::end(PersonalRows), box);
    return page;
}

QGroupBox* frmAutoFillerInsert::createAddressPage() {
    auto* page = new QGroupBox(QStringLiteral("Address Details"));
    auto* grid = new QGridLayout(page);
    addRows(grid, std::begin(AddressRows), std::end(AddressRows),
            [this](int code, int maxLength) { return newBox(code, maxLength); });
    cmbCountry = newList(CountryNames());
    addRow(grid, QStringLiteral("Country"), {cmbCountry});
    return page;
}

QGroupBox* frmAutoFillerInsert::createMiscPage() {
    auto* page = new QGroupBox(QStringLiteral("Miscellaneous Details"));
    auto* grid = new QGridLayout(page);
    txtComments = new MultiLineBox(CommentsLimit);
    // Named like the other boxes but not entered in txtInfo, which holds only QLineEdit. Code that
    // goes through txtInfo therefore has to deal with the comments separately.
    txtComments->setObjectName(QStringLiteral("txtInfo201"));
    txtComments->installEventFilter(this);
    // Mouse presses in a scrolling text box reach its viewport and not the box itself, so both
    // need the filter for clicks to reset the inactivity timer.
    txtComments->viewport()->installEventFilter(this);
    addRow(grid, QStringLiteral("Comments"), {txtComments});
    addRows(grid, std::begin(MiscRows), std::end(MiscRows),
            [this](int code, int maxLength) { return newBox(code, maxLength); });
    return page;
}

QGroupBox* frmAutoFillerInsert::createCardPage() {
    auto* page = new QGroupBox(QStringLiteral("Credit Card Details"));
    auto* grid = new QGridLayout(page);
    const auto box = [this](int code, int maxLength) { return newBox(code, maxLength); };
    addRow(grid, QStringLiteral("Credit Card Identifier"),
           {newBox(109, 56), new QLabel(QStringLiteral("(Mandatory - Must be unique)"))});
    grid->addWidget(new QLabel(QStringLiteral("Each Credit Card Record must have an identifier")), grid->rowCount(), 1);
    addRows(grid, std::begin(CardRows), std::begin(CardRows) + 5, box);
    // Month first, then year. The expiry lists below follow the same order, and listMembers relies
    // on it.
    cmbStartDate = {newList(twoDigitNumbers(1, 12)), newList(years(1995, 2007))};
    addRow(grid, QStringLiteral("Start Date"), {cmbStartDate[0], cmbStartDate[1]});
    cmbExpiryDate = {newList(twoDigitNumbers(1, 12)), newList(years(1998, 2019))};
    addRow(grid, QStringLiteral("Expiry Date"), {cmbExpiryDate[0], cmbExpiryDate[1]});
    addRows(grid, std::begin(CardRows) + 5, std::end(CardRows), box);
    return page;
}

void frmAutoFillerInsert::createControls() {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Place 0 stays null so that the index is the page number. The calls run from left to right,
    // and together they create every box that the tables in the editor's other source look up.
    framepage = {nullptr, createPersonalPage(), createAddressPage(), createMiscPage(), createCardPage()};
    // All four pages share one column. ShowPage leaves one visible, and the hidden ones take up no
    // room.
    for (int page = 1; page <= CardPage; ++page)
        layout->addWidget(framepage[page]);
    auto* buttons = new QHBoxLayout;
    cmdBack = new QPushButton(QStringLiteral("Back"));
    cmdBack->setToolTip(QStringLiteral("Show previous page"));
    cmdForward = new QPushButton(QStringLiteral("Forward "));
    cmdForward->setToolTip(QStringLiteral("Show next page"));
    cmdSaveExit = new QPushButton(QStringLiteral("Confirm"));
    cmdSaveExit->setToolTip(QStringLiteral("Save Details and Close Form"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel Insert and Close Form"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdHelp->setToolTip(QStringLiteral("Displays Help Pages"));
    for (QPushButton* button : {cmdBack, cmdForward, cmdSaveExit, cmdCancel, cmdHelp}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    FitToScreenAboveButtons(*this);
    connect(cmdBack, &QPushButton::clicked, this, &frmAutoFillerInsert::cmdBack_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmAutoFillerInsert::cmdForward_Click);
    connect(cmdSaveExit, &QPushButton::clicked, this, &frmAutoFillerInsert::cmdSaveExit_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoFillerInsert::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoFillerInsert::cmdHelp_Click);
}
