#include "widgets/MultiLineBox.h"

#include "widgets/TypingLimit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QChar Newline = QLatin1Char('\n');

bool isLineBreak(QChar c) {
    return c == Newline || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

MultiLineBox::MultiLineBox(int typingLimit, QWidget* parent)
    : QPlainTextEdit(parent), m_typingLimit(typingLimit), m_lineBreak(CrLf) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

QString MultiLineBox::text() const {
    if (!document()->isModified())
        return m_shown;
    QString plain = toPlainText();
    plain.replace(Newline, m_lineBreak);
    return plain;
}

void MultiLineBox::setText(const QString& text) {
    m_shown = text;
    m_lineBreak = text.contains(CrLf) || !text.contains(Newline) ? CrLf : QString(Newline);
    setPlainText(text);
}

qsizetype MultiLineBox::storedLength(const QString& plain) const {
    const auto breaks = std::count_if(plain.begin(), plain.end(), isLineBreak);
    return plain.size() + breaks * (m_lineBreak.size() - 1);
}

qsizetype MultiLineBox::room() const {
    const qsizetype allowance = TypingAllowance(m_typingLimit, m_shown.size());
    return allowance - storedLength(toPlainText()) + storedLength(textCursor().selectedText());
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QString(Newline) : event->text();
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.front().isPrint());
    if (inserts && !(event->modifiers() & Qt::ControlModifier) && storedLength(typed) > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString pasted = source->text();
    pasted.replace(CrLf, QString(Newline)).replace(QLatin1Char('\r'), Newline);
    qsizetype fits = 0;
    qsizetype length = 0;
    const qsizetype available = room();
    for (const QChar c : pasted) {
        length += isLineBreak(c) ? m_lineBreak.size() : 1;
        if (length > available)
            break;
        ++fits;
    }
    QMimeData kept;
    kept.setText(pasted.left(fits));
    QPlainTextEdit::insertFromMimeData(&kept);
}
