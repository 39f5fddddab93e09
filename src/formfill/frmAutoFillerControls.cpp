// The form filler's controls: the four tabs of field boxes and captions, the identifier lists, the
// navigation and the buttons, and the pop-up menu.

#include "formfill/frmAutoFiller.h"
#include "shell/frmImages.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/KeepOnTopPin.h"
#include "widgets/ScreenFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A field box with its caption; a caption of two lines has its second line at code + 1000.
struct ShownField {
    // The key of the box in txtInfo and of the first caption line in lblinfo, and the field code
    // by which the value is fetched.
    int code;
    const char* caption;
    // Stays null for a caption of one line, and addFieldRow then creates no second label.
    const char* secondLine = nullptr;
};

// A date shown in parts: the label that drags it whole, then each part's box with its small caption.
struct DatePart {
    int code;
    // The key of the small caption in lblinfo. It decides whether the caption can start a drag:
    // boxOfLabel must lead from it to the part's box, and a label must exist under that box's own
    // code.
    int labelIndex;
    const char* caption;
    const char* toolTip = nullptr;
};

// The array order is the order on the tab from top to bottom; the codes need not ascend. Code 14
// also marks the place of the date of birth, which createPersonalTab inserts after it.
constexpr ShownField PersonalFields[] = {
    {18, "Title"},
    {1, "Full Name"},
    {14, "Sex"},
    {21, "Age"},
    {2, "E-mail"},
    {3, "Home"},
    {4, "Work"},
    {5, "Mobile/", "Cell"},
    {20, "Fax"},
    {12, "Company", "Name"},
    {15, "Web", "Address"},
};
constexpr ShownField AddressFields[] = {
    {24, "Apt./ ", "Flat No."},
    {23, "Property/", "House No."},
    {22, "Property", "Name"},
    {6, "Address 1"},
    {7, "Address 2"},
    {8, "Town"},
    {9, "City"},
    {30, "County"},
    {17, "State"},
    {10, "Zip / Post", "Code"},
    {11, "Country"},
};
constexpr ShownField MiscFields[] = {{201, "Comments"}, {202, "Misc. 1"}, {203, "Misc. 2"}, {204, "Misc. 3"}};
constexpr ShownField CardFields[] = {
    {101, "Issuing Bank"}, {102, "Card Type"}, {103, "Name on Card"}, {104, "Card Number"}, {105, "Issue"},
};
// Kept apart from CardFields because the start and expiry date rows are placed between the two
// groups.
constexpr ShownField CardCodeFields[] = {{108, "Validation", "Code"}, {110, "Bank", "Phone No."}, {111, "Pin "}};

// The captions sit at box code + 1000, so hovering over 1501 selects box 501. There is no label at
// 501 itself, and lblinfo_DragStart therefore starts no drag from these captions.
constexpr DatePart BirthDateParts[] = {
    {501, 1501, "D", "Day of Birth"}, {502, 1502, "M", "Month of Birth"}, {503, 1503, "Y", "Year of Birth"}};
// Here captions and boxes share their numbers, unlike the date of birth: label 106 belongs to box
// 106, so each part can be dragged alone by its caption.
constexpr DatePart StartDateParts[] = {{106, 106, "M"}, {506, 506, "Y"}};
constexpr DatePart ExpiryDateParts[] = {{107, 107, "M"}, {507, 507, "Y"}};

QPushButton* pictureButton(const QString& caption, qint32 picture, const QString& toolTip) {
    auto* button = new QPushButton(caption);
    SetButtonPicture(*button, picture);
    button->setToolTip(toolTip);
    return button;
}

// A navigation button shows its picture alone.
QPushButton* navigationButton(const QString& caption, qint32 picture, const QString& toolTip) {
    QPushButton* button = pictureButton(caption, picture, toolTip);
    ShowButtonPicture(*button, picture);
    return button;
}

} // namespace

// Builds the window from top to bottom. The vertical layout must be installed first, because
// createNavigation and createButtons fetch it again through layout() to append their rows.
void frmAutoFiller::createControls() {
    auto* layout = new QVBoxLayout(this);
    SSTab2 = new QTabWidget;
    // The order of these calls fixes the tab indexes 0 to 3; CardTab and cardTabShown depend on
    // the card page being the fourth.
    SSTab2->addTab(createPersonalTab(), QStringLiteral("Personal Details"));
    SSTab2->addTab(createAddressTab(), QStringLiteral("Address"));
    SSTab2->addTab(createMiscTab(), QStringLiteral("Miscellaneous"));
    SSTab2->addTab(createCardTab(), QStringLiteral("Credit Card"));
    layout->addWidget(SSTab2);
    createNavigation();
    createButtons();
    // Comes after the tabs and both rows beneath them are in the layout, so that the fitting sees
    // the complete window.
    FitToScreenAboveButtons(*this, 2);
    createMenu();
    // Runs once the four tabs have filled txtInfo, so that it reaches every field box. Values are
    // changed through the editor sub-form and not in these boxes, hence read-only; a read-only box
    // still allows the selection that dragging uses. The names follow the code, e.g. txtInfo104.
    for (auto& [code, box] : txtInfo) {
        box->setReadOnly(true);
        box->setObjectName(QStringLiteral("txtInfo%1").arg(code));
    }
    // Full Name explains the two ways of dragging to the user: its box gives one word, its caption
    // the whole value.
    txtInfo.at(1)->setToolTip(QStringLiteral("Drag the word under the mouse"));
    lblinfo.at(1)->setToolTip(QStringLiteral("Drag the entire field contentes"));
}

namespace {

// Adds a caption cell and a box to the next row of grid; returns the box.
QLineEdit* addFieldRow(QGridLayout* grid, const ShownField& field, std::map<int, QLineEdit*>& boxes,
                       std::map<int, QLabel*>& labels) {
    // Taken once, before anything is added, since adding the caption already raises rowCount. The
    // picture placed by tabGrid spans rows 0 to 2, so the first field lands in row 3 and each
    // further one a row below.
    const int row = grid->rowCount();
    auto* caption = new QVBoxLayout;
    // Without spacing the two lines read as one caption.
    caption->setSpacing(0);
    labels[field.code] = new QLabel(QString::fromUtf8(field.caption));
    caption->addWidget(labels[field.code]);
    if (field.secondLine) {
        // For code 5 the label "Mobile/" is stored at 5 and "Cell" at 1005. boxOfLabel in the drag
        // code takes the 1000 off again, so field codes must not exceed 1000.
        labels[field.code + 1000] = new QLabel(QString::fromUtf8(field.secondLine));
        caption->addWidget(labels[field.code + 1000]);
    }
    // The labels were created without a parent; adding their layout to the grid, which is
    // installed on the tab page, hands them to that page.
    grid->addLayout(caption, row, 0);
    auto* box = new QLineEdit;
    // Codes must be unique across the four tabs, because they all write to the same maps. A
    // repeated code would replace the pointer, and the earlier box would stay on its tab without
    // ever being filled.
    boxes[field.code] = box;
    grid->addWidget(box, row, 1);
    return box;
}

// The array size is deduced from the argument, so the same row builder serves the three parts of a
// birth date and the two of a card date. The caller creates dateLabel, as it is also kept in a
// member for dragging the whole date.
template <std::size_t N>
void addDateRow(QGridLayout* grid, QLabel* dateLabel, const DatePart (&parts)[N], std::map<int, QLineEdit*>& boxes,
                std::map<int, QLabel*>& labels) {
    const int row = grid->rowCount();
    grid->addWidget(dateLabel, row, 0);
    auto* line = new QHBoxLayout;
    for (const DatePart& part : parts) {
        auto* label = new QLabel(QString::fromUtf8(part.caption));
        labels[part.labelIndex] = label;
        auto* box = new QLineEdit;
        // The parts are short, so narrow boxes keep the date together on one line; the stretch at
        // the end takes the remaining width.
        box->setMaximumWidth(64);
        if (part.toolTip)
            box->setToolTip(QString::fromUtf8(part.toolTip));
        boxes[part.code] = box;
        line->addWidget(label);
        line->addWidget(box);
    }
    line->addStretch();
    // From here on the labels and boxes of the line belong to the tab page, as the grid's widget.
    grid->addLayout(line, row, 1);
}

// Lays out what the tabs have in common: the identifier list with its caption in row 0 and the
// picture to the right in column 2. The picture is given three rows so that its height does not
// stretch the first one. Fields must be added afterwards, because they are appended below the rows
// used here.
QGridLayout* tabGrid(QWidget* tab, QLabel* picture, QWidget* identifierList, const QString& identifierCaption) {
    auto* grid = new QGridLayout(tab);
    grid->addWidget(picture, 0, 2, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(identifierCaption), 0, 0);
    grid->addWidget(identifierList, 0, 1);
    return grid;
}

} // namespace

QWidget* frmAutoFiller::createPersonalTab() {
    auto* page = new QWidget;
    // The slot is the index that the constructor's connections pass to the Click and TextRestore
    // handlers. Each identity tab must fill its own slot, since the constructor and
    // refillIdentifierLists go through all three.
    cmbPersonalRecordID[0] = new AutoFillComboBox;
    ImageUserFaces = new QLabel;
    QGridLayout* grid = tabGrid(page, ImageUserFaces, cmbPersonalRecordID[0], QStringLiteral("Identity"));
    for (const ShownField& field : PersonalFields) {
        addFieldRow(grid, field, txtInfo, lblinfo);
        // The birth date has three boxes and does not fit ShownField, so its row is inserted here,
        // between Sex and Age.
        if (field.code == 14) {
            lblDOB = new QLabel(QStringLiteral("D.O.B."));
            addDateRow(grid, lblDOB, BirthDateParts, txtInfo, lblinfo);
        }
    }
    // rowCount is one past the last used row. Giving that empty row the stretch lets it absorb
    // spare height, so the fields stay together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget* frmAutoFiller::createAddressTab() {
    auto* page = new QWidget;
    cmbPersonalRecordID[1] = new AutoFillComboBox;
    ImageAddressTab = new QLabel;
    QGridLayout* grid = tabGrid(page, ImageAddressTab, cmbPersonalRecordID[1], QStringLiteral("Identity"));
    for (const ShownField& field : AddressFields)
        addFieldRow(grid, field, txtInfo, lblinfo);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget* frmAutoFiller::createMiscTab() {
    auto* page = new QWidget;
    cmbPersonalRecordID[2] = new AutoFillComboBox;
    ImageMiscTab = new QLabel;
    QGridLayout* grid = tabGrid(page, ImageMiscTab, cmbPersonalRecordID[2], QStringLiteral("Identity"));
    for (const ShownField& field : MiscFields)
        addFieldRow(grid, field, txtInfo, lblinfo);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget* frmAutoFiller::createCardTab() {
    auto* page = new QWidget;
    cmbCCID = new AutoFillComboBox;
    ImageCreditCard = new QLabel;
    QGridLayout* grid = tabGrid(page, ImageCreditCard, cmbCCID, QStringLiteral("Card"));
    for (const ShownField& field : CardFields)
        addFieldRow(grid, field, txtInfo, lblinfo);
    // The label is stored in its member before the row is built, and watchDrags later finds it
    // through dateGroupLabel; a date group without its label could not be watched.
    lblCCStartDate = new QLabel(QStringLiteral("Start Date"));
    addDateRow(grid, lblCCStartDate, StartDateParts, txtInfo, lblinfo);
    lblCCexpiryDate = new QLabel(QStringLiteral("Expiry"));
    addDateRow(grid, lblCCexpiryDate, ExpiryDateParts, txtInfo, lblinfo);
    for (const ShownField& field : CardCodeFields)
        addFieldRow(grid, field, txtInfo, lblinfo);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

void frmAutoFiller::createNavigation() {
    auto* line = new QHBoxLayout;
    cmdFirst = navigationButton(QStringLiteral("First"), 33, QStringLiteral("Move to first record"));
    cmdPervious = navigationButton(QStringLiteral("Previous"), 30, QStringLiteral("Show previous record"));
    cmdNext = navigationButton(QStringLiteral("Next"), 31, QStringLiteral("Show next record"));
    cmdLast = navigationButton(QStringLiteral("Last"), 32, QStringLiteral("Move to last record"));
    // Matches the first tab, which is the one shown at the start; SSTab2_MouseUp changes the
    // caption when the card tab is chosen or left.
    lblRecordNoLabel = new QLabel(QStringLiteral("Name Record No.:"));
    txtRecordnumber = new QLineEdit;
    txtNoofRecords = new QLineEdit;
    txtCurrentUSer = new QLineEdit;
    // These boxes just report: the record is changed by the buttons and the lists, not by typing a
    // number.
    for (QLineEdit* box : {txtRecordnumber, txtNoofRecords, txtCurrentUSer})
        box->setReadOnly(true);
    txtRecordnumber->setMaximumWidth(56);
    txtNoofRecords->setMaximumWidth(56);
    line->addWidget(cmdFirst);
    line->addWidget(cmdPervious);
    line->addWidget(lblRecordNoLabel);
    line->addWidget(txtRecordnumber);
    line->addWidget(new QLabel(QStringLiteral("of")));
    line->addWidget(txtNoofRecords);
    line->addWidget(cmdNext);
    line->addWidget(cmdLast);
    line->addStretch();
    line->addWidget(new QLabel(QStringLiteral("User:")));
    line->addWidget(txtCurrentUSer);
    // The cast rests on createControls having installed a QVBoxLayout on this window. Appending
    // puts this row below the tabs and, as createButtons runs later, above the buttons.
    static_cast<QVBoxLayout*>(layout())->addLayout(line);
    connect(cmdFirst, &QPushButton::clicked, this, &frmAutoFiller::cmdFirst_Click);
    connect(cmdPervious, &QPushButton::clicked, this, &frmAutoFiller::cmdPervious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmAutoFiller::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmAutoFiller::cmdLast_Click);
}

void frmAutoFiller::createButtons() {
    auto* line = new QHBoxLayout;
    cmdInsert =
        pictureButton(QStringLiteral("Insert"), 22, QStringLiteral("Insert a new Identity or Credit Card record"));
    cmdEdit =
        pictureButton(QStringLiteral("Edit"), 23, QStringLiteral("Edit the current Identity or Credit Card record"));
    cmdRemove = pictureButton(QStringLiteral("Remove"), 24,
                              QStringLiteral("Removes the current Identity or Credit Card record"));
    cmdOpenAutoFillForm = new QPushButton(QStringLiteral("Auto Fill"));
    cmdOptions = pictureButton(QStringLiteral("Options"), 28, QStringLiteral("Preferences"));
    cmdHelp = pictureButton(QStringLiteral("Help"), 27, QStringLiteral("Displays Help Pages"));
    OpenTVKMainScreen = new QPushButton(QStringLiteral("Passwords"));
    OpenTVKMainScreen->setToolTip(QStringLiteral("Displays Main Password window"));
    chkKeepFormOnTop =
        NewKeepOnTopPin(QStringLiteral("With draw pin inserted, this window will stay above other windows"));
    // The element type is spelled out because the list mixes QPushButton and QToolButton pointers,
    // from which no common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{cmdInsert, cmdEdit, cmdRemove, cmdOpenAutoFillForm,
                                                            cmdOptions, cmdHelp, OpenTVKMainScreen, chkKeepFormOnTop})
        line->addWidget(control);
    static_cast<QVBoxLayout*>(layout())->addLayout(line);
    connect(cmdInsert, &QPushButton::clicked, this, &frmAutoFiller::cmdInsert_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAutoFiller::cmdEdit_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAutoFiller::cmdRemove_Click);
    connect(cmdOpenAutoFillForm, &QPushButton::clicked, this, &frmAutoFiller::cmdOpenAutoFillForm_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmAutoFiller::cmdOptions_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoFiller::cmdHelp_Click);
    connect(OpenTVKMainScreen, &QPushButton::clicked, this, &frmAutoFiller::OpenTVKMainScreen_Click);
    // Connected to clicked and not to toggled, so that setChecked in Form_Load does not count as a
    // user action.
    connect(chkKeepFormOnTop, &QToolButton::clicked, this, &frmAutoFiller::chkKeepFormOnTop_Click);
}

// The helper receives submnuFFMainMenu along with a callback, which passes the chosen index to
// submnuFFMainMenu_Click; the positions of the entries and the cases there have to agree.
void frmAutoFiller::createMenu() {
    mnuFFMainMenu = createMainMenu(QStringLiteral("FF Main Menu"), QStringLiteral("mnuFFMainMenu"), submnuFFMainMenu,
                                   [this](int index) { submnuFFMainMenu_Click(index); });
}
