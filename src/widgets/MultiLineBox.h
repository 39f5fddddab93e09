#pragma once

#include <QPlainTextEdit>

class QKeyEvent;
class QMimeData;

// A box of several lines with a vertical scroll bar, for free text a window stores. Tab moves the focus on, as
// from a one-line box. Its typing limit holds for what the user types only (see TypingLimit.h); a line break
// counts as the characters it is stored as. The text comes back exactly as shown while the user has not changed
// it, and otherwise with the line breaks of the text shown (CR LF for a new text).
class MultiLineBox : public QPlainTextEdit {
public:
    explicit MultiLineBox(int typingLimit, QWidget* parent = nullptr);

    QString text() const;
    // Shows a stored text whole, however long.
    void setText(const QString& text);
    void clear() { setText(QString()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The length of plain (as the box holds it) once its line breaks are in their stored form.
    qsizetype storedLength(const QString& plain) const;
    // How many more characters, in stored form, the user may add in place of the selection.
    qsizetype room() const;

    int m_typingLimit;
    QString m_shown;
    QString m_lineBreak;
};
