#include "platform/browser/NetworkLogin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

NetworkLoginDialog::NetworkLoginDialog(QWidget* parent, const QUrl& site, const QString& realm) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Network Password"));
    txtUserName = new QLineEdit;
    txtPassword = new QLineEdit;
    txtPassword->setEchoMode(QLineEdit::Password);
    // The site's texts are shown as plain text, never as markup.
    auto* prompt = new QLabel(QStringLiteral("The site %1 asks for a user name and password.").arg(site.host()));
    prompt->setTextFormat(Qt::PlainText);
    auto* place = new QLabel(realm);
    place->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(prompt);
    layout->addRow(QStringLiteral("Realm:"), place);
    layout->addRow(QStringLiteral("User name:"), txtUserName);
    layout->addRow(QStringLiteral("Password:"), txtPassword);
    layout->addRow(buttons);
}

std::optional<NetworkLogin> NetworkLoginDialog::ask(QWidget* parent, const QUrl& site, const QString& realm) {
    NetworkLoginDialog dialog(parent, site, realm);
    // Modal to its browser window only: while recording, the user copies the user name and password from
    // the password screen.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    NetworkLogin login{dialog.txtUserName->text(), dialog.txtPassword->text()};
    dialog.txtPassword->clear();
    return login;
}
