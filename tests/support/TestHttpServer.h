#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A small web server for tests: it serves the pages a test gives it on 127.0.0.1 (or another loopback address,
// which stands for another host) at a port the system chooses, one request per connection. A page may ask for a
// user name and password (basic authentication).
class TestHttpServer : public QObject {
    Q_OBJECT

public:
    explicit TestHttpServer(const QString& host = QStringLiteral("127.0.0.1"));

    quint16 port() const { return m_server.serverPort(); }
    // The address of a path on this server ("/login" gives "http://<host>:<port>/login").
    QString url(const QString& path) const;

    void addPage(const QString& path, const QByteArray& body,
                 const QByteArray& contentType = "text/html; charset=utf-8");
    // The page at path answers only with this user name and password; others get 401 and the realm.
    void requireLogin(const QString& path, const QString& user, const QString& password, const QString& realm);

    // The page at path is answered only after this many milliseconds, as a slow site answers.
    void delayAnswers(const QString& path, int milliseconds);

    // The page at path also sets this cookie (the value of a Set-Cookie header).
    void setCookie(const QString& path, const QByteArray& cookie);

    // The paths asked for, in order, with their queries.
    QStringList requests() const { return m_requests; }
    // The Cookie header of each request, in the order of requests(); empty for a request that sent none.
    QList<QByteArray> cookiesSent() const { return m_cookiesSent; }
    // The Authorization header of each request, in the order of requests(); empty for a request that sent none.
    QList<QByteArray> authorizationsSent() const { return m_authorizationsSent; }

private:
    struct Page {
        QByteArray body;
        QByteArray contentType;
        QByteArray credentials; // base64 of "user:password"; empty for an open page
        QByteArray realm;
        QByteArray cookie; // set by the page; empty for none
        int delayMs = 0;
    };

    void serve(class QTcpSocket* socket);
    QByteArray answer(const QByteArray& request);

    QString m_host;
    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QStringList m_requests;
    QList<QByteArray> m_cookiesSent;
    QList<QByteArray> m_authorizationsSent;
};
