// Whether the identity and card editor's fields fit their columns once stored.

#include "formfill/frmAutoFillerInsert.h"
#include "storage/StoredTextRoom.h"
#include "storage/modEncryptionFunctions.h"
#include "widgets/MultiLineBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Pairs each column code with the controls that supply its text, in display order, as one set for
// a card and another for an identity. The first control in a group matters: fieldsFitStorage takes
// the caption from it and moves the user there. A column code need not equal its box code: column
// 26 is edited in box 30.
std::vector<std::pair<FormFillerFieldCode, QList<QWidget*>>> frmAutoFillerInsert::editedColumns() const {
    const auto boxes = [this](std::initializer_list<int> codes) {
        QList<QWidget*> controls;
        for (const int code : codes)
            controls.append(txtInfo.at(code));
        return controls;
    };
    if (cardRecord()) {
        return {
            {109, boxes({109})},
            {101, boxes({101})},
            {102, boxes({102})},
            {103, boxes({103})},
            {104, boxes({104})},
            {105, boxes({105})},
            {106, {cmbStartDate[0], cmbStartDate[1]}},
            {107, {cmbExpiryDate[0], cmbExpiryDate[1]}},
            {108, boxes({108})},
            {110, boxes({110})},
            {111, boxes({111})},
        };
    }
    return {
        {25, boxes({25})},
        {18, {cmbTitle}},
        {1, boxes({1})},
        {19, boxes({19})},
        {16, boxes({16})},
        {14, {cmbSex}},
        {13, {cmbDOB[0], cmbDOB[1], cmbDOB[2]}},
        {12, boxes({12})},
        {15, boxes({15})},
        {2, boxes({2})},
        {3, boxes({9203, 9103, 3})},
        {4, boxes({9204, 9104, 4})},
        {5, boxes({9205, 9105, 5})},
        {20, boxes({9220, 9120, 20})},
        {24, boxes({24})},
        {23, boxes({23})},
        {22, boxes({22})},
        {6, boxes({6})},
        {7, boxes({7})},
        {8, boxes({8})},
        {9, boxes({9})},
        {26, boxes({30})},
        {17, boxes({17})},
        {10, boxes({9010, 10})},
        {11, {cmbCountry}},
        {201, {txtComments}},
        {202, boxes({202})},
        {203, boxes({203})},
        {204, boxes({204})},
    };
}

// Finds the caption through the label's buddy link, so a control that is no label's buddy gets a
// null string. For a group, only its first control is looked up.
QString frmAutoFillerInsert::captionOf(const QWidget* control) const {
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == control)
            return label->text();
    }
    return QString();
}

// Checks every edited column before reporting, so one message covers all overlong fields. Returns
// true only when nothing is overlong; otherwise it shows the list and moves to the first offender.
bool frmAutoFillerInsert::fieldsFitStorage(const FormFillerRecord& rec) {
    QList<OverlongField> overlong;
    QWidget* firstOverlong = nullptr;
    for (const auto& [column, controls] : editedColumns()) {
        // The column's text as the data layer stores it, before it is enciphered: a group's parts joined.
        const QString text = GetFFFieldEncrypted(rec, column, ENC_NONE).toText();
        const int size = FFColumnSize(column);
        const bool enciphered = FFColumnEnciphered(column);
        if (StoredTextFits(text, size, enciphered))
            continue;
        // Each part after the first takes one character more: the separator before it.
        const qsizetype separators = controls.size() - 1;
        // Length and capacity are both given without separators, so they count what the user
        // typed. With three boxes and a joined text of 52 characters, two are separators: the
        // length is 50, and a capacity of 40 is shown as 38.
        const qsizetype length = text.size() - separators;
        const int capacity = StoredTextCapacity(size, enciphered) - int(separators);
        overlong.append({captionOf(controls.first()), length, capacity});
        if (!firstOverlong)
            firstOverlong = controls.first();
    }
    if (overlong.isEmpty())
        return true;
    ShowOverlongFields(overlong);
    showControl(firstOverlong);
    return false;
}
