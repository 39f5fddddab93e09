#pragma once

#include <QString>
#include <QUrl>

// The addresses the program's browser windows go to: web pages (http, https) and blank pages (about:blank,
// and about:srcdoc for a frame that carries its own page).
// Anything else (files, scripts, other programs' schemes) is never opened.

// True for an address a browser window may show.
bool isBrowsableAddress(const QUrl& address);

// The address a typed or stored text stands for: blanks around it dropped, "http://" put in front of an
// address without a scheme, as a browser's address box does. An empty QUrl when it may not be opened.
QUrl browsableAddress(const QString& text);

// The site of an address: its scheme, host and port alone.
QUrl siteOf(const QUrl& address);

// The site of an address as the user reads it: scheme, host, and the port where it is not the scheme's own.
QString siteText(const QUrl& address);

// True when both addresses belong to the same site: scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);
