/*
 * Text dragging passes through shared state: GetDragTextAtWidth measures the text, finds the word
 * under the mouse and leaves it in gDragText, which SetOLEDragData later copies into the drag's
 * data, so the first must run before the second. The cursor pictures share one override, which
 * SetDragMouseIcon takes away again. The name checks share one list of forbidden characters.
 */
#include "shell/ShellRoutines.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/frmImages.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>

QString gDragText;

namespace {

const QString ForbiddenNameChars = QStringLiteral("[']*|?#");
constexpr QChar Replacement = QLatin1Char('-');
constexpr QChar Space = QLatin1Char(' ');
constexpr qint32 CopyEffect = 1;

// True while the drag cursor replaces the application's own.
bool dragCursorShown = false;

void showDragCursor(qint32 picture) {
    const QPixmap pixmap = ImageStore().Picture(picture);
    if (pixmap.isNull()) {
        MsgBox(QStringLiteral("Could not find Mouse Icon"), mb::Critical);
        return;
    }
    const QCursor cursor(pixmap, 0, 0);
    // Qt stacks override cursors, so a later picture changes the top one instead of pushing
    // another; the single restore in restoreCursor then suffices.
    if (dragCursorShown) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        dragCursorShown = true;
    }
}

void restoreCursor() {
    if (!dragCursorShown)
        return;
    QGuiApplication::restoreOverrideCursor();
    dragCursorShown = false;
}

} // namespace

bool IsInvalidNameChar(const QString& ch) {
    return ch.size() == 1 && ForbiddenNameChars.contains(ch.front());
}

bool SanitiseText(const QString& text, QString& out) {
    out = text;
    bool replaced = false;
    for (QChar& c : out) {
        if (ForbiddenNameChars.contains(c)) {
            c = Replacement;
            replaced = true;
        }
    }
    return replaced;
}

qint32 FindTextWidthOverflow(const QString& text, double maxWidth, const QFont& font) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) < maxWidth)
        return -1;
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Characters are measured singly, so the sum can differ from the width of the whole text.
        // With 10-pixel characters and maxWidth 25, the sums 10, 20, 30 return 3.
        sum += metrics.horizontalAdvance(text.at(i));
        if (sum >= maxWidth)
            return static_cast<qint32>(i + 1);
    }
    return -1;
}

std::array<qint32, 2> GetDragTextAtWidth(const QString& text, double width, const QFont& font) {
    const qint32 i = FindTextWidthOverflow(text, width, font);
    if (i == -1) {
        gDragText = text;
        return {0, static_cast<qint32>(text.size())};
    }
    if (text.at(i - 1) == Space)
        return {-1, 0};
    // i is 1-based, so i - 1 is the character under the mouse. In "my bank pin" with i = 5, the
    // spaces at 2 and 7 give start 3, end 7 and the result {3, 4}.
    const qsizetype nextSpace = text.indexOf(Space, i - 1);
    const qint32 end = static_cast<qint32>(nextSpace == -1 ? text.size() : nextSpace);
    const qint32 start = static_cast<qint32>(text.lastIndexOf(Space, i - 1) + 1);
    // While recording, the returned range still marks only the word.
    gDragText = gRecordingStatus != 0 ? text : text.mid(start, end - start);
    return {start, end - start};
}

void SetDragMouseIcon(qint32 mode) {
    switch (mode) {
    case 1:
        showDragCursor(frmImages::DragWordCursor);
        break;
    case 0:
    case 2:
        showDragCursor(frmImages::DragFieldCursor);
        break;
    default:
        restoreCursor();
        break;
    }
}

void SetOLEDragData(QMimeData& data, qint32& allowedEffects) {
    data.setText(gDragText);
    allowedEffects = CopyEffect;
    showDragCursor(frmImages::DropCursor);
}

void SetWindowTopMost(QWidget* form, bool onTop) {
    desktop().setWindowTopMost(form, onTop);
}

void SetWindowNotTopMost(QWidget* form) {
    desktop().setWindowTopMost(form, false);
}
