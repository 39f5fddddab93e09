#pragma once

#include <QString>

class QWidget;

// Opening web addresses in the default browser. The program's own browser windows stand for it: the
// addresses the program hands to the desktop come back to them, so that the fill dialog and auto login
// see the page. With the user's GO_BUTTON_ACTION on ("Always Open New Default Browser Instance") every
// address opens a new window; off, it opens in the browser window used last (a new one when none is open).
// The desktop's browser program is still looked up once per process when GO_BUTTON_ACTION asks for it.

// The product's web site.
inline const QString TarvikWebSite = QStringLiteral("https://www.tarvik.example/");

// "" not looked up yet; "ERROR" no browser program found; else the program that opens web addresses.
extern QString gDefaultBrowserPath;

// Opens url when it is a web address (http or https, no control characters); anything else is refused
// with a message and nothing opens. After opening, form loses its keep-on-top state so the browser window
// can come in front of it.
void OpenURLInBrowser(QWidget* form, const QString& url);

// path := the browser program; 6 when there is none (path is then ""), else 0.
qint16 FindDefaultBrowser(QString& path);

// The browser program, or "" when there is none; hInst := 32 or more when found, below 32 when not.
QString GetDefaultBrowserPath(qint32& hInst);

// The temporary folder, with a trailing "/".
QString GetTempDirectory();

// The text before the first NUL character, or s when it has none.
QString TrimAtNull(const QString& s);
