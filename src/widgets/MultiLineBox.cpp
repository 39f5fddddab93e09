#include "widgets/MultiLineBox.h"

#include "widgets/TypingLimit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QChar Cr = QLatin1Char('\r');
const QChar Lf = QLatin1Char('\n');
// The characters the document starts a new paragraph at, besides CR, LF and CR LF.
const QChar FrameStart = QChar(0xFDD0);
const QChar FrameEnd = QChar(0xFDD1);

// A line break as the document holds it: between paragraphs, or within one (typed with Shift).
bool isSeparator(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

qsizetype separatorsIn(const QString& raw, qsizetype from, qsizetype to) {
    return std::count_if(raw.begin() + from, raw.begin() + to, isSeparator);
}

// The stored form of each line break of text, in order, as the document splits the text into separators.
QStringList lineBreaksOf(const QString& text) {
    QStringList breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == Cr && i + 1 < text.size() && text[i + 1] == Lf) {
            breaks.append(CrLf);
            ++i;
        } else if (c == Cr || c == Lf || c == FrameStart || c == FrameEnd || isSeparator(c)) {
            breaks.append(QString(c));
        }
    }
    return breaks;
}

// The form a line break the user adds takes.
QString newLineBreakFor(const QStringList& breaks) {
    const bool plain = !breaks.isEmpty() && (breaks.first() == CrLf || breaks.first() == Cr || breaks.first() == Lf);
    return plain ? breaks.first() : CrLf;
}

} // namespace

MultiLineBox::MultiLineBox(int typingLimit, QWidget* parent)
    : QPlainTextEdit(parent), m_typingLimit(typingLimit), m_lineBreak(CrLf) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineBox::followEdit);
}

QString MultiLineBox::text() const {
    QString stored;
    stored.reserve(m_raw.size());
    qsizetype next = 0;
    for (const QChar c : m_raw) {
        if (isSeparator(c))
            stored += m_breaks.at(next++);
        else
            stored += c;
    }
    return stored;
}

void MultiLineBox::setText(const QString& text) {
    // The whole text is taken over below; there is no edit to follow.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    m_raw = document()->toRawText();
    m_breaks = lineBreaksOf(text);
    m_lineBreak = newLineBreakFor(m_breaks);
    m_shownLength = text.size();
}

void MultiLineBox::followEdit(int position, int removed, int added) {
    if (m_settingText)
        return;
    const QString raw = document()->toRawText();
    // The document may report more than it changed, up to its closing paragraph, which the text leaves out; the
    // characters the change left alone at either end keep their forms.
    qsizetype from = std::clamp<qsizetype>(position, 0, std::min(m_raw.size(), raw.size()));
    qsizetype oldEnd = std::clamp<qsizetype>(qsizetype(position) + removed, from, m_raw.size());
    qsizetype newEnd = std::clamp<qsizetype>(qsizetype(position) + added, from, raw.size());
    if (m_raw.size() - oldEnd != raw.size() - newEnd) {
        from = 0;
        oldEnd = m_raw.size();
        newEnd = raw.size();
    }
    while (from < oldEnd && from < newEnd && m_raw[from] == raw[from])
        ++from;
    while (oldEnd > from && newEnd > from && m_raw[oldEnd - 1] == raw[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    const qsizetype first = separatorsIn(m_raw, 0, from);
    m_breaks.remove(first, separatorsIn(m_raw, from, oldEnd));
    for (qsizetype n = separatorsIn(raw, from, newEnd); n > 0; --n)
        m_breaks.insert(first, m_lineBreak);
    m_raw = raw;
}

qsizetype MultiLineBox::storedLength(qsizetype from, qsizetype to) const {
    qsizetype length = to - from;
    qsizetype next = separatorsIn(m_raw, 0, from);
    for (qsizetype i = from; i < to; ++i) {
        if (isSeparator(m_raw[i]))
            length += m_breaks.at(next++).size() - 1;
    }
    return length;
}

qsizetype MultiLineBox::room() const {
    const qsizetype allowance = TypingAllowance(m_typingLimit, m_shownLength);
    const QTextCursor cursor = textCursor();
    return allowance - storedLength(0, m_raw.size()) + storedLength(cursor.selectionStart(), cursor.selectionEnd());
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? m_lineBreak : event->text();
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.front().isPrint());
    if (inserts && !(event->modifiers() & Qt::ControlModifier) && typed.size() > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString pasted = source->text();
    pasted.replace(CrLf, QString(Lf)).replace(Cr, Lf);
    qsizetype fits = 0;
    qsizetype length = 0;
    const qsizetype available = room();
    for (const QChar c : pasted) {
        length += c == Lf || isSeparator(c) ? m_lineBreak.size() : 1;
        if (length > available)
            break;
        ++fits;
    }
    QMimeData kept;
    kept.setText(pasted.left(fits));
    QPlainTextEdit::insertFromMimeData(&kept);
}
