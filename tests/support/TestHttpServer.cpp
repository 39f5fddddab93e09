/*
 * Serves canned pages over HTTP on a loopback address, one reply per connection. A socket's data
 * is gathered until the headers are complete; answer then logs the request and builds the reply
 * from the page table, and serve sends it, at once or after the page's delay, and closes the
 * connection. Everything runs on Qt signals, so the server's thread needs a running event loop.
 */
#include "support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray EndOfHeaders = "\r\n\r\n";

// Each line in extraHeaders must end in CRLF, because the Connection header follows it directly.
QByteArray response(const QByteArray& status, const QByteArray& contentType, const QByteArray& body,
                    const QByteArray& extraHeaders = QByteArray()) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}

// The request's Cookie header; empty when it has none.
QByteArray cookieHeader(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines.mid(1)) {
        // The 7 is the length of "cookie:". Lines were split at the line feed, so trimming also
        // drops the carriage return: "Cookie: a=1\r" gives "a=1".
        if (line.toLower().startsWith("cookie:"))
            return line.mid(7).trimmed();
    }
    return QByteArray();
}

// The request's Authorization header; empty when it has none.
QByteArray authorizationHeader(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines.mid(1)) {
        if (line.toLower().startsWith("authorization:"))
            return line.mid(14).trimmed();
    }
    return QByteArray();
}

} // namespace

TestHttpServer::TestHttpServer(const QString& host) : m_host(host) {
    // The host must be a numeric loopback address, as QHostAddress does not resolve names. Port 0
    // lets the system pick a free port.
    if (!QHostAddress(host).isLoopback() || !m_server.listen(QHostAddress(host), 0))
        qFatal("The test web server cannot listen on %s", qPrintable(host));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://%1:%2%3").arg(m_host).arg(port()).arg(path);
}

void TestHttpServer::addPage(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    // Replaces the whole entry, so a login, cookie or delay for the path must be set after this
    // call.
    m_pages.insert(path, Page{body, contentType, QByteArray(), QByteArray(), QByteArray(), 0});
}

void TestHttpServer::requireLogin(const QString& path, const QString& user, const QString& password,
                                  const QString& realm) {
    Page& page = m_pages[path];
    // Kept in the form a Basic login sends: user a with password b becomes "YTpi".
    page.credentials = (user + QLatin1Char(':') + password).toUtf8().toBase64();
    page.realm = realm.toUtf8();
}

void TestHttpServer::setCookie(const QString& path, const QByteArray& cookie) {
    m_pages[path].cookie = cookie;
}

void TestHttpServer::delayAnswers(const QString& path, int milliseconds) {
    m_pages[path].delayMs = milliseconds;
}

void TestHttpServer::serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        if (!received.contains(EndOfHeaders)) {
            socket->setProperty("received", received);
            return;
        }
        const QByteArray head = received.left(received.indexOf(EndOfHeaders));
        // The query is ignored when looking up the page: "/a?x=1" uses the delay of "/a".
        const int delay = m_pages.value(QUrl(QString::fromUtf8(head.split(' ').value(1))).path()).delayMs;
        // Built and logged on arrival, so page changes made during the delay do not affect this
        // reply.
        const QByteArray reply = answer(head);
        if (delay == 0) {
            socket->write(reply);
            socket->disconnectFromHost();
            return;
        }
        // With the socket as context, the timer is dropped if the client disconnects and the
        // socket is deleted first.
        QTimer::singleShot(delay, socket, [socket, reply] {
            socket->write(reply);
            socket->disconnectFromHost();
        });
    });
}

QByteArray TestHttpServer::answer(const QByteArray& request) {
    const QList<QByteArray> lines = request.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QString target = QString::fromUtf8(requestLine.value(1));
    // Logged before the page lookup, so refused and unknown requests count too, and the three
    // lists keep matching positions.
    m_requests.append(target);
    m_cookiesSent.append(cookieHeader(lines));
    m_authorizationsSent.append(authorizationHeader(lines));
    const QString path = QUrl(target).path();
    const auto page = m_pages.constFind(path);
    if (page == m_pages.cend())
        return response("404 Not Found", "text/plain", "not found");
    if (!page->credentials.isEmpty()) {
        QByteArray given;
        for (const QByteArray& line : lines) {
            // Only the comparison is lower-cased; the value comes from the original line because
            // Base64 is case-sensitive.
            if (line.toLower().startsWith("authorization: basic "))
                given = line.mid(21).trimmed();
        }
        if (given != page->credentials)
            return response("401 Unauthorized", "text/plain", "login required",
                            "WWW-Authenticate: Basic realm=\"" + page->realm + "\"\r\n");
    }
    const QByteArray cookie = page->cookie.isEmpty() ? QByteArray() : "Set-Cookie: " + page->cookie + "\r\n";
    return response("200 OK", page->contentType, page->body, cookie);
}
