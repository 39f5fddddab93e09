// Dragging a field's text, or one word of it, out of the password screen.

#include "records/ServiceFieldCaptions.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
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

} // namespace

// Hovering selects what a drag would take, and the start of a drag hands it to dragText. The
// watchers attach to existing widgets, so the boxes and labels must have been made first. A press
// counts as user activity on the fields and their labels.
void frmISPDetails::watchDrags() {
    for (int index = 0; index < FieldCount; ++index) {
        QLineEdit* box = txtfields[index];
        auto* watcher = new DragWatcher(box);
        // Box and index are captured by value because the handler runs long after the loop
        // variables are gone.
        connect(watcher, &DragWatcher::hovered, this,
                [this, box, index](QPoint at) { txtfields_MouseMove(index, TextOffsetAt(*box, at)); });
        connect(watcher, &DragWatcher::pressed, this, [] { ResetInactivityTimer(); });
        connect(watcher, &DragWatcher::dragStarted, this,
                [this, box, index](QPoint at) { txtfields_DragStart(index, TextOffsetAt(*box, at)); });
    }
    for (const auto& [labelIndex, label] : lbllabels) {
        auto* watcher = new DragWatcher(label);
        const int n = labelIndex;
        connect(watcher, &DragWatcher::hovered, this, [this, n] { lbllabels_MouseMove(n); });
        connect(watcher, &DragWatcher::pressed, this, [] { ResetInactivityTimer(); });
        connect(watcher, &DragWatcher::dragStarted, this, [this, n] { lbllabels_DragStart(n); });
    }
    auto* position = new DragWatcher(txtCurrentRecord);
    connect(position, &DragWatcher::dragStarted, this,
            [this](QPoint at) { txtCurrentRecord_DragStart(TextOffsetAt(*txtCurrentRecord, at)); });
}

// Fields other than the password may be dragged freely. The password may be dragged when
// BUFFER_KEYS_DIS is set, and hovering follows the same test, so a refused password is not
// selected either.
bool frmISPDetails::passwordDragAllowed(int fieldIndex) const {
    return fieldIndex != PasswordField || gCurrentUser.BUFFER_KEYS_DIS;
}

void frmISPDetails::txtfields_MouseMove(int index, double textX) {
    if (!isActiveWindow() || !passwordDragAllowed(index))
        return;
    QLineEdit* box = txtfields[index];
    // A start of -1 means there is no word under the pointer. While a recording runs the whole
    // text is taken instead, even over a blank: for a text of 10 characters the selection becomes
    // start 0, length 10.
    auto [start, length] = GetDragTextAtWidth(box->text(), textX, box->font());
    if (gRecordingStatus != 0) {
        start = 0;
        length = static_cast<qint32>(box->text().size());
    }
    if (start == -1)
        return;
    box->setFocus();
    box->setSelection(start, length);
}

void frmISPDetails::txtfields_DragStart(int index, double pressTextX) {
    if (!passwordDragAllowed(index))
        return;
    // What lies under the press is what is dragged; a blank carries nothing.
    QLineEdit* box = txtfields[index];
    // This lookup has to stay ahead of dragText, which takes its text from gDragText and not from
    // its arguments.
    if (GetDragTextAtWidth(box->text(), pressTextX, box->font())[0] == -1)
        return;
    dragText(box, index);
}

void frmISPDetails::lbllabels_MouseMove(int labelIndex) {
    const int field = FieldOfLabel(labelIndex);
    // A label number can map to no field box, which shows as FieldCount or more. The test must
    // come before txtfields is indexed.
    if (!isActiveWindow() || field >= FieldCount || !passwordDragAllowed(field))
        return;
    txtfields[field]->setFocus();
    txtfields[field]->selectAll();
}

void frmISPDetails::lbllabels_DragStart(int labelIndex) {
    const int field = FieldOfLabel(labelIndex);
    if (field >= FieldCount || !passwordDragAllowed(field))
        return;
    // A caption carries the whole text of its field, where the box itself carries the word under
    // the press.
    gDragText = txtfields[field]->text();
    dragText(lbllabels.at(labelIndex), field);
}

void frmISPDetails::txtCurrentRecord_DragStart(double pressTextX) {
    if (GetDragTextAtWidth(txtCurrentRecord->text(), pressTextX, txtCurrentRecord->font())[0] == -1)
        return;
    dragText(txtCurrentRecord, NoField);
}

// Shared end of the drag handlers. An empty gDragText, such as from the caption of an empty field,
// starts no drag. gDraggedFieldIndex holds the field's number while RunFieldDrag runs and is
// cleared afterwards, so a finished drag leaves no field marked; the record-position box passes
// NoField.
void frmISPDetails::dragText(QWidget* source, int fieldIndex) {
    if (gDragText.isEmpty())
        return;
    QMimeData* data = NewFieldDragData(gDragText, fieldIndex);
    qint32 allowedEffects = 0;
    SetOLEDragData(*data, allowedEffects);
    gDraggedFieldIndex = static_cast<qint16>(fieldIndex);
    RunFieldDrag(source, data, ImageStore().Picture(frmImages::DropCursor));
    gDraggedFieldIndex = NoDraggedField;
    SetDragMouseIcon(DefaultPointer);
}
