#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QDrag;
class QLineEdit;
class QMimeData;
class QPixmap;
class QWidget;

// Dragging a record field's text out of a window: plain text with the copy action only, plus the number of
// the field it came from, so a drop target inside the program learns the field from the drop itself.

// The private type that carries the dragged field's index as decimal text.
inline constexpr char FieldIndexMimeType[] = "application/x-tarvik-field-index";
// No field: the drag carries only text.
inline constexpr int NoField = -1;

// The drag data: text, and fieldIndex unless it is NoField.
QMimeData* NewFieldDragData(const QString& text, int fieldIndex);
// The field index a drop carries; NoField when it carries none.
int DroppedFieldIndex(const QMimeData& data);

// Runs a drag with the copy action; the program's own picture follows the pointer. Returns the action the
// drop target took (Qt::IgnoreAction for a cancelled drag).
Qt::DropAction RunFieldDrag(QWidget* source, QMimeData* data, const QPixmap& picture);

// Tests replace the drag loop, which would wait for a real mouse: the runner gets the drag ready to run with
// the actions it offers, and returns the drop target's action. An empty runner restores the real loop.
using FieldDragRunner = std::function<Qt::DropAction(QDrag&, Qt::DropActions)>;
void SetFieldDragRunner(FieldDragRunner runner);

// The horizontal position of point in the line edit's text, in pixels from the text's first character
// (the text's scrolling taken into account); negative left of the text.
double TextOffsetAt(const QLineEdit& edit, QPoint point);

// Watches one widget for the mouse: reports moves without a button, the left button's press, and the start
// of a drag (the left button held and moved past the platform's drag distance) with the press position,
// so the drag carries what lay under the press.
class DragWatcher : public QObject {
    Q_OBJECT

public:
    explicit DragWatcher(QWidget* watched);

signals:
    void hovered(QPoint position);
    void pressed(QPoint position);
    void dragStarted(QPoint pressPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint m_pressPosition;
    bool m_pressed = false;
};
