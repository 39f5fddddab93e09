/*
 * Keeps one entry for each site the user answered, merging repeated answers, and lists those that
 * got the service's login.
 */
#include "autologin/NetworkLoginSites.h"

#include "platform/browser/BrowserAddress.h"

#include <algorithm>

void NetworkLoginSites::answered(const QUrl& address, bool givenServiceLogin) {
    const auto known = std::find_if(m_sites.begin(), m_sites.end(),
                                    [&address](const Site& site) { return sameOrigin(site.site, address); });
    // Once true, the flag stays true: answers of false, true, false for one site leave it true.
    if (known == m_sites.end())
        m_sites.append({siteOf(address), givenServiceLogin});
    else
        known->givenServiceLogin = known->givenServiceLogin || givenServiceLogin;
}

QList<QUrl> NetworkLoginSites::givenServiceLogin() const {
    QList<QUrl> given;
    for (const Site& site : m_sites) {
        if (site.givenServiceLogin)
            given.append(site.site);
    }
    return given;
}
