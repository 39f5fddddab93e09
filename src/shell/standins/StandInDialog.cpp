/*
 * Builds a placeholder dialog; the layout hands the label and the button box over to the dialog,
 * which is returned without a parent, so the caller owns it.
 */
#include "shell/standins/StandInDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QDialog* NewStandInDialog(const QString& title) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("This window is not built yet.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    return dialog;
}
