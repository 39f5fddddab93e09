/*
 * Recognises when a mouse press turns into a drag, and runs a drag that carries a field's text and
 * index. DragWatcher filters the watched widget's events and reports positions, which TextOffsetAt
 * can relate to a line edit's text. NewFieldDragData packs the index that DroppedFieldIndex reads
 * back at the drop, and RunFieldDrag passes control to the installed runner or to Qt's own loop.
 */
#include "widgets/FieldDrag.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

namespace {

FieldDragRunner& dragRunner() {
    static FieldDragRunner runner;
    return runner;
}

} // namespace

QMimeData* NewFieldDragData(const QString& text, int fieldIndex) {
    auto* data = new QMimeData;
    data->setText(text);
    if (fieldIndex != NoField)
        data->setData(QString::fromLatin1(FieldIndexMimeType), QByteArray::number(fieldIndex));
    return data;
}

int DroppedFieldIndex(const QMimeData& data) {
    const QString type = QString::fromLatin1(FieldIndexMimeType);
    if (!data.hasFormat(type))
        return NoField;
    bool ok = false;
    const int index = data.data(type).toInt(&ok);
    // Text that is no number gives NoField, and so does a negative one such as "-3", which
    // converts but is no index.
    return ok && index >= 0 ? index : NoField;
}

Qt::DropAction RunFieldDrag(QWidget* source, QMimeData* data, const QPixmap& picture) {
    QDrag drag(source);
    drag.setMimeData(data);
    if (!picture.isNull()) {
        // Both actions get the picture, so it also stays over places that refuse the drop.
        drag.setDragCursor(picture, Qt::CopyAction);
        drag.setDragCursor(picture, Qt::IgnoreAction);
    }
    constexpr Qt::DropActions offered = Qt::CopyAction;
    if (const FieldDragRunner& runner = dragRunner())
        return runner(drag, offered);
    return drag.exec(offered, Qt::CopyAction);
}

void SetFieldDragRunner(FieldDragRunner runner) {
    dragRunner() = std::move(runner);
}

double TextOffsetAt(const QLineEdit& edit, QPoint point) {
    // The caret rectangle is centred on the caret, whose position in the text is known: that gives where
    // the text starts on screen, scrolled or not.
    const QFontMetricsF metrics(edit.font());
    const double caretInText = metrics.horizontalAdvance(edit.text().left(edit.cursorPosition()));
    // With the caret 40 pixels into the text and drawn at x 25, the text starts at -15, so a point
    // at x 30 lies 45 pixels into it.
    const double textStart = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - caretInText;
    return point.x() - textStart;
}

DragWatcher::DragWatcher(QWidget* watched) : QObject(watched) {
    // Without tracking, moves with no button held would not arrive and hovered would stay silent.
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
}

bool DragWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPosition = mouse->position().toPoint();
            emit pressed(m_pressPosition);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            // Also clears a press whose release never reached this widget.
            m_pressed = false;
            emit hovered(mouse->position().toPoint());
        } else if (m_pressed && (mouse->position().toPoint() - m_pressPosition).manhattanLength() >=
                                    QApplication::startDragDistance()) {
            // Cleared before the signal, so one press starts at most one drag even if the handler
            // runs a whole drag loop. The move is then withheld from the widget.
            m_pressed = false;
            emit dragStarted(m_pressPosition);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
