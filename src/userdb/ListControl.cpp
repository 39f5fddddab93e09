#include "userdb/ListControl.h"

#include <QComboBox>

void ComboBoxList::clear() {
    m_box.clear();
}

void ComboBoxList::addItem(const QString& text) {
    m_box.addItem(text);
}

void ComboBoxList::setText(const QString& text) {
    m_box.setCurrentText(text);
}

int ComboBoxList::count() const {
    return m_box.count();
}

QString ComboBoxList::itemText(int index) const {
    return m_box.itemText(index);
}
