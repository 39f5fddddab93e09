#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QUrl;

// A user name and password for a site that asks for them itself (HTTP authentication).
struct NetworkLogin {
    QString user;
    QString password;
};

// The program's dialog for a site's own password request: the stand-in of the desktop's network password
// dialog.
class NetworkLoginDialog : public QDialog {
    Q_OBJECT

public:
    NetworkLoginDialog(QWidget* parent, const QUrl& site, const QString& realm);

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;

    // Asks the user; nothing when the user cancels.
    static std::optional<NetworkLogin> ask(QWidget* parent, const QUrl& site, const QString& realm);
};
