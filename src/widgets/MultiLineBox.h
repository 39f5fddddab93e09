#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QKeyEvent;
class QMimeData;

// A box of several lines with a vertical scroll bar, for free text a window stores. Tab moves the focus on, as
// from a one-line box. Its typing limit holds for what the user types only (see TypingLimit.h); a line break
// counts as the characters it is stored as.
//
// The text comes back with every character the user did not change as it was shown: the box's document turns
// every kind of line break into one and shows no-break spaces as spaces, so the box keeps the stored form of each
// line break itself and follows each edit. A line break the user adds takes the form of the text's first one (CR
// LF for a text without any).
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
    // Follows an edit of the document: the line breaks it removed take their stored forms along, those it added
    // take the box's form.
    void followEdit(int position, int removed, int added);
    // The stored length of the document's characters from..to.
    qsizetype storedLength(qsizetype from, qsizetype to) const;
    // How many more characters, in stored form, the user may add in place of the selection.
    qsizetype room() const;

    int m_typingLimit;
    bool m_settingText = false;
    qsizetype m_shownLength = 0;
    QString m_lineBreak;
    // The document's text as last seen, each line break one separator character, and the stored form of each of
    // its separators in order.
    QString m_raw;
    QStringList m_breaks;
};
