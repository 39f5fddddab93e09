// Dragging a value, one word of it, or a whole date out of the form filler.

#include "formfill/frmAutoFiller.h"
#include "shell/ShellRoutines.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "widgets/FieldDrag.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace {

// Any drag mode other than a word's or a field's restores the default pointer.
constexpr qint32 DefaultPointer = -1;
// The counterpart of the code + 1000 used by addFieldRow and of the indexes in BirthDateParts;
// they can only be changed together.
constexpr int SecondLineOffset = 1000;

// Label 1005 gives box 5, 1501 gives 501, and 106 stays 106.
int boxOfLabel(int labelIndex) {
    return labelIndex > SecondLineOffset ? labelIndex - SecondLineOffset : labelIndex;
}

} // namespace

void frmAutoFiller::watchDrags() {
    // A move over a value source is that source's alone: passed on to the tab page beneath, it would clear
    // the selection or colour the source has just shown.
    const auto ownMoves = [](QWidget* source) { source->setAttribute(Qt::WA_NoMousePropagation); };
    for (auto& [code, box] : txtInfo) {
        ownMoves(box);
        auto* watcher = new DragWatcher(box);
        // A plain copy, because a structured binding such as code cannot be captured by a lambda
        // in C++17.
        const int c = code;
        QLineEdit* watched = box;
        connect(watcher, &DragWatcher::hovered, this,
                [this, c, watched](QPoint at) { txtInfo_MouseMove(c, TextOffsetAt(*watched, at)); });
        connect(watcher, &DragWatcher::pressed, this, [] { ResetInactivityTimer(); });
        connect(watcher, &DragWatcher::dragStarted, this, [this, c] { txtInfo_DragStart(c); });
    }
    for (auto& [index, label] : lblinfo) {
        ownMoves(label);
        auto* watcher = new DragWatcher(label);
        const int n = index;
        connect(watcher, &DragWatcher::hovered, this, [this, n] { lblinfo_MouseMove(n); });
        connect(watcher, &DragWatcher::dragStarted, this, [this, n] { lblinfo_DragStart(n); });
    }
    for (qint32 group : {BirthDate, CardStartDate, CardExpiryDate}) {
        ownMoves(dateGroupLabel(group));
        auto* watcher = new DragWatcher(dateGroupLabel(group));
        connect(watcher, &DragWatcher::hovered, this, [this, group] { lblDate_MouseMove(group); });
        connect(watcher, &DragWatcher::dragStarted, this, [this, group] { lblDate_DragStart(group); });
    }
}

// Selects the word under the pointer. In an inactive window it does nothing, so that passing over
// the form does not move the focus. A start of -1 means there is nothing to select, and the
// earlier selection stays.
void frmAutoFiller::txtInfo_MouseMove(int code, double textX) {
    if (!isActiveWindow())
        return;
    QLineEdit* box = txtInfo.at(code);
    const auto [start, length] = GetDragTextAtWidth(box->text(), textX, box->font());
    if (start == -1)
        return;
    box->setFocus();
    box->setSelection(start, length);
}

// Unlike the drags from labels, this one does not set gDragText itself.
void frmAutoFiller::txtInfo_DragStart(int code) {
    // The box carries what its last hover chose.
    dragText(txtInfo.at(code));
}

// Either line of a caption selects the whole value of its box: 1005 and 5 both lead to box 5.
void frmAutoFiller::lblinfo_MouseMove(int Index) {
    if (!isActiveWindow())
        return;
    QLineEdit* box = txtInfo.at(boxOfLabel(Index));
    box->setFocus();
    box->selectAll();
}

void frmAutoFiller::lblinfo_DragStart(int Index) {
    const int code = boxOfLabel(Index);
    // The date of birth's part captions have no first-line label: they start no drag.
    const auto label = lblinfo.find(code);
    if (label == lblinfo.end())
        return;
    // Set before dragText, which reads the global. A drag begun on a second caption line runs from
    // the first line's label.
    gDragText = txtInfo.at(code)->text();
    dragText(label->second);
}

QLabel* frmAutoFiller::dateGroupLabel(qint32 group) const {
    switch (group) {
    case BirthDate:
        return lblDOB;
    case CardStartDate:
        return lblCCStartDate;
    case CardExpiryDate:
        return lblCCexpiryDate;
    default:
        return nullptr;
    }
}

// The order of the boxes is also the order of the parts in the dragged text. An unknown group
// gives an empty list, so loops over it do nothing.
QList<QLineEdit*> frmAutoFiller::dateGroupBoxes(qint32 group) const {
    switch (group) {
    case BirthDate:
        return {txtInfo.at(501), txtInfo.at(502), txtInfo.at(503)};
    case CardStartDate:
        return {txtInfo.at(106), txtInfo.at(506)};
    case CardExpiryDate:
        return {txtInfo.at(107), txtInfo.at(507)};
    default:
        return {};
    }
}

QString frmAutoFiller::dateGroupText(qint32 group) const {
    QStringList parts;
    for (const QLineEdit* box : dateGroupBoxes(group))
        parts << box->text();
    // Parts 4, 7 and 1980 of a birth date become "4 7 1980"; 05 and 27 of a card date become
    // "05/27".
    return parts.join(group == BirthDate ? QStringLiteral(" ") : QStringLiteral("/"));
}

// Colours the boxes as if selected, because focus and selection can be in just one box at a time
// while a date spans several. The test avoids setting the palettes again on each move over the
// same label.
void frmAutoFiller::lblDate_MouseMove(qint32 group) {
    if (HighlightedDateGroup == group)
        return;
    for (QLineEdit* box : dateGroupBoxes(group)) {
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::Text, colours.color(QPalette::HighlightedText));
        box->setPalette(colours);
    }
    HighlightedDateGroup = group;
}

void frmAutoFiller::lblDate_DragStart(qint32 group) {
    gDragText = dateGroupText(group);
    dragText(dateGroupLabel(group));
    // The colours are taken back after the drag, since the pointer may have ended outside the
    // window, where no move would clear them.
    ClearFieldHighlight();
}

void frmAutoFiller::ClearFieldHighlight() {
    // Removes the selection a hover left in the focused box; the focus itself stays.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
        box->setSelection(0, 0);
    if (HighlightedDateGroup == NoDateGroup)
        return;
    // A default palette drops the colours set by lblDate_MouseMove, and the boxes inherit the
    // usual ones again. This must precede the reset below, which forgets the group.
    for (QLineEdit* box : dateGroupBoxes(HighlightedDateGroup))
        box->setPalette(QPalette());
    HighlightedDateGroup = NoDateGroup;
}

// The common end of the three kinds of drag: it packs gDragText and runs the drag from source. An
// empty text starts none.
void frmAutoFiller::dragText(QWidget* source) {
    if (gDragText.isEmpty())
        return;
    QMimeData* data = NewFieldDragData(gDragText, NoField);
    qint32 allowedEffects = 0;
    SetOLEDragData(*data, allowedEffects);
    RunFieldDrag(source, data, ImageStore().Picture(frmImages::DropCursor));
    // Comes after RunFieldDrag has returned, so the pointer is back to normal whether or not the
    // value was dropped.
    SetDragMouseIcon(DefaultPointer);
}
