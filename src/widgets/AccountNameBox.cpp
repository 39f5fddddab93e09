/*
 * Builds an editable combo box, then removes the completer that setEditable installs.
 */
#include "widgets/AccountNameBox.h"

QComboBox* NewAccountNameBox() {
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setCompleter(nullptr);
    return box;
}
