#pragma once

#include <QList>
#include <QUrl>

// The sites (scheme, host and port) whose requests for a user name and password the user answered in the network
// password dialog of a recording browser, and whether each was given the service's own user name and password. A
// recorded network login is kept for one of those given it, never picked by the order of the answers: a page may
// show other sites that ask too, and the user answers them with anything.
class NetworkLoginSites {
public:
    void clear() { m_sites.clear(); }
    // The user answered a request of the address; givenServiceLogin: with the service's user name and password.
    void answered(const QUrl& address, bool givenServiceLogin);
    bool isEmpty() const { return m_sites.isEmpty(); }
    // The sites that were given the service's user name and password at least once, each once.
    QList<QUrl> givenServiceLogin() const;

private:
    struct Site {
        QUrl site;
        bool givenServiceLogin = false;
    };
    QList<Site> m_sites;
};
