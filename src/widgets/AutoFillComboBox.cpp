/*
 * Turns keys, list choices and focus changes of an editable combo box into signals for its window.
 * Enter goes to confirmTypedName, while a printable character is offered through KeyPress before
 * the base class sees it. The constructor's activated handler and focusOutEvent share m_choosing,
 * which decides whether an activated entry counts as a Click.
 */
#include "widgets/AutoFillComboBox.h"

#include "widgets/FocusMove.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

AutoFillComboBox::AutoFillComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is looked up, never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setPredictiveText(false);
    // Every way the user makes an entry current is a choice: the list (also the entry already current), the
    // wheel and the arrow keys.
    connect(this, &QComboBox::activated, this, [this] {
        if (m_choosing)
            emit Click();
    });
}

void AutoFillComboBox::setPredictiveText(bool on) {
    if (!on) {
        setCompleter(nullptr);
        return;
    }
    auto* completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completer);
}

bool AutoFillComboBox::predictiveText() const {
    return completer() != nullptr;
}

void AutoFillComboBox::setText(const QString& text) {
    const int entry = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A name without an entry leaves the current index as it was; only the shown text changes.
    if (entry >= 0)
        setCurrentIndex(entry);
    setEditText(text);
}

void AutoFillComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        confirmTypedName();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isPrint()) {
        qint16 keyAscii = static_cast<qint16>(typed.front().unicode());
        emit KeyPress(keyAscii);
        // Only zero has an effect: the base class gets the original event, so another value
        // written by the handler is ignored.
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void AutoFillComboBox::confirmTypedName() {
    // Letter case is ignored here, so "anne" finds "Anne" and the field then takes the entry's
    // spelling. Click is emitted by hand because setCurrentIndex does not raise activated.
    const int entry = findText(text(), Qt::MatchFixedString);
    if (entry < 0) {
        emit TypedNameLookup();
        return;
    }
    setCurrentIndex(entry);
    setEditText(itemText(entry));
    emit Click();
}

void AutoFillComboBox::focusOutEvent(QFocusEvent* event) {
    const QScopedValueRollback finishing(m_choosing, false);
    if (FocusMovedWithinWindow(*this, *event))
        emit TextRestore();
    QComboBox::focusOutEvent(event);
}
