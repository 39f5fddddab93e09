#pragma once

#include <QString>

class QWidget;

// Opening web addresses in the default browser. On this desktop the program behind web pages is the
// desktop's own web handler: it is looked up once per process when the user's GO_BUTTON_ACTION asks for
// the browser program, and every address goes to the desktop as one argument.

// The product's web site.
inline const QString TarvikWebSite = QStringLiteral("https://www.tarvik.example/");

// "" not looked up yet; "ERROR" no browser program found; else the program that opens web addresses.
extern QString gDefaultBrowserPath;

// Opens url when it is a web address (http or https, no control characters); anything else is refused
// with a message and nothing opens. After opening, form loses its keep-on-top state so the browser can
// come in front of it.
void OpenURLInBrowser(QWidget* form, const QString& url);

// path := the browser program; 6 when there is none (path is then ""), else 0.
qint16 FindDefaultBrowser(QString& path);

// The browser program, or "" when there is none; hInst := 32 or more when found, below 32 when not.
QString GetDefaultBrowserPath(qint32& hInst);

// The temporary folder, with a trailing "/".
QString GetTempDirectory();

// The text before the first NUL character, or s when it has none.
QString TrimAtNull(const QString& s);
