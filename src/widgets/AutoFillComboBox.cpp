#include "widgets/AutoFillComboBox.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

AutoFillComboBox::AutoFillComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is looked up, never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setPredictiveText(false);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_listOpen)
            return;
        m_listOpen = false;
        emit Click();
    });
}

void AutoFillComboBox::showPopup() {
    m_listOpen = true;
    QComboBox::showPopup();
}

void AutoFillComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The entry chosen in the list is reported right after the list closes.
    QTimer::singleShot(0, this, [this] { m_listOpen = false; });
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
    setEditText(text);
}

bool AutoFillComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress)
            return filterKey(static_cast<QKeyEvent*>(event));
        // Leaving for the box's own drop-down list is not leaving the box.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit TextRestore();
    }
    return QComboBox::eventFilter(watched, event);
}

bool AutoFillComboBox::filterKey(QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit TypedNameLookup();
        return true;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.front().isPrint())
        return false;
    qint16 keyAscii = static_cast<qint16>(typed.front().unicode());
    emit KeyPress(keyAscii);
    return keyAscii == 0;
}
