#include "userdb/ListControl.h"

#include <QComboBox>

void ComboBoxList::clear() {
    m_box.clear();
}

void ComboBoxList::addItem(const QString& text) {
    addItems({text});
}

void ComboBoxList::addItems(const QStringList& texts) {
    // Adding never chooses an entry: the box keeps showing what it showed.
    const bool nothingChosen = m_box.currentIndex() < 0;
    const QString shown = m_box.currentText();
    m_box.addItems(texts);
    if (!nothingChosen)
        return;
    m_box.setCurrentIndex(-1);
    if (m_box.isEditable())
        m_box.setEditText(shown);
}

void ComboBoxList::setText(const QString& text) {
    m_box.setCurrentText(text);
}
