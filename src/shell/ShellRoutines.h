#pragma once

#include <QString>
#include <array>

class QFont;
class QMimeData;
class QWidget;

// Small routines every window calls: the rule for characters names and identifiers may not hold, the
// helpers of text dragging from the record screens, and a window's keep-on-top state.

// The text being dragged; set by GetDragTextAtWidth, read by SetOLEDragData and by the drop targets.
extern QString gDragText;

// True when ch is one of the characters names and identifiers may not hold: [ ' ] * | ? #
// A text of any other length than one is never forbidden.
bool IsInvalidNameChar(const QString& ch);

// out := text with each forbidden character replaced by "-"; true when at least one was replaced.
bool SanitiseText(const QString& text, QString& out);

// The 1-based position of the first character at which the running width of the text reaches maxWidth
// (pixels of font); -1 when the whole text is narrower than maxWidth or the sum never gets there.
qint32 FindTextWidthOverflow(const QString& text, double maxWidth, const QFont& font);

// The word of text under the mouse, width being the mouse's distance from the text's left edge: {start,
// length} with start 0-based. Beyond the text: {0, whole length} and gDragText := the text; on a space:
// {-1, 0} and gDragText unchanged; else the word, and gDragText := the word, or the whole text while an
// auto-login recording runs (a field is then always dragged whole).
std::array<qint32, 2> GetDragTextAtWidth(const QString& text, double width, const QFont& font);

// The application's mouse cursor while dragging: mode 1 a word, modes 0 and 2 a whole field, any other
// mode the default cursor again.
void SetDragMouseIcon(qint32 mode);

// At a drag's start: data gets gDragText as plain text, allowedEffects := 1 (copy), and the cursor shows
// the drop picture.
void SetOLEDragData(QMimeData& data, qint32& allowedEffects);

// Keeps the window above all others, or lets it go back among them; position and size stay.
void SetWindowTopMost(QWidget* form, bool onTop);
void SetWindowNotTopMost(QWidget* form);
