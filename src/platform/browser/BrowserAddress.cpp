/*
 * Decides which addresses the browser windows may open, and reduces addresses to their site for
 * comparison and display. Typed text is completed by browsableAddress and then put through
 * isBrowsableAddress, the same test that page navigation uses. No state is kept between calls.
 */
#include "platform/browser/BrowserAddress.h"

#include <algorithm>

namespace {

// Format characters are included because they are invisible and some change the direction of text,
// which can make an address read differently from what it is.
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The port of the address's scheme when the address names none.
int defaultPortOf(const QUrl& url) {
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

// The port an address is served on.
int portOf(const QUrl& url) {
    return url.port(defaultPortOf(url));
}

} // namespace

bool isBrowsableAddress(const QUrl& address) {
    if (!address.isValid())
        return false;
    const QString scheme = address.scheme();
    if (scheme == QLatin1String("about"))
        return address.path() == QLatin1String("blank") || address.path() == QLatin1String("srcdoc");
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty();
}

QUrl browsableAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || std::any_of(trimmed.cbegin(), trimmed.cend(), isControl))
        return QUrl();
    const bool hasScheme =
        trimmed.contains(QLatin1String("://")) || trimmed.startsWith(QLatin1String("about:"), Qt::CaseInsensitive);
    const QUrl address(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    return isBrowsableAddress(address) ? address : QUrl();
}

// Missing ports are filled in first, so https without a port matches https on port 443. Blank
// pages have no host and so match nothing, not even each other.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

QUrl siteOf(const QUrl& address) {
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString siteText(const QUrl& address) {
    QUrl site = siteOf(address);
    if (site.port() == defaultPortOf(site))
        site.setPort(-1);
    // Encoded, so that a host spelt in look-alike letters shows what it really is.
    return site.toString(QUrl::FullyEncoded);
}
