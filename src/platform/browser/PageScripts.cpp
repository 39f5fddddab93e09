/*
 * Builds the script texts the program runs in pages, from script files in its resources. Each text
 * is a function called on the spot, with the shared helpers of PageCommon.js placed inside it, so
 * that their names stay local to the call. The fixed part is put together once and kept; a call
 * adds only its argument, written as JSON or as a plain true or false.
 */
#include "platform/browser/PageScripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

// The library is static: its resources are registered on first use.
static void registerScripts() {
    // The macro declares a function of the global namespace, so it cannot stand inside the unnamed
    // namespace below.
    Q_INIT_RESOURCE(browserscripts);
}

namespace {

QString source(const QString& path) {
    // The static makes the registration run once, before the first file is opened.
    static const bool registered = (registerScripts(), true);
    Q_UNUSED(registered);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("A page script is missing from the program: %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

const QString& common() {
    static const QString text = source(QStringLiteral(":/browser/scripts/PageCommon.js"));
    return text;
}

} // namespace

QString PageScripts::snapshot(const QJsonObject& known) {
    static const QString body = QStringLiteral("(function (known) {\n") + common() +
                                source(QStringLiteral(":/browser/scripts/Snapshot.js")) + QStringLiteral("\n})(");
    // The compact JSON is itself the argument: an empty known ends the script with })({}).
    return body + QString::fromUtf8(QJsonDocument(known).toJson(QJsonDocument::Compact)) + QStringLiteral(")");
}

QString PageScripts::actions(const QList<PageAction>& actions, const QUrl& site) {
    static const QString body = QStringLiteral("(function (request) {\n") + common() +
                                source(QStringLiteral(":/browser/scripts/Actions.js")) +
                                QStringLiteral("\n})(JSON.parse(");
    const QJsonObject request{{QStringLiteral("actions"), actionsToJson(actions)},
                              {QStringLiteral("site"), site.toString(QUrl::FullyEncoded)}};
    // The request goes in as one string literal that the script parses as JSON: the engine reads a long
    // list of actions so much faster than as code.
    const QByteArray literal =
        QJsonDocument(QJsonArray{QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))})
            .toJson(QJsonDocument::Compact);
    // A JSON document holds an array or an object at its root, not a bare string, so the request
    // was wrapped in an array. Cutting the first and last byte takes the brackets off again:
    // ["{\"a\":1}"] becomes "{\"a\":1}", quoted and escaped for the script.
    return body + QString::fromUtf8(literal.mid(1, literal.size() - 2)) + QStringLiteral("))");
}

QWebEngineScript PageScripts::watcher() {
    QWebEngineScript script;
    script.setName(QStringLiteral("tarvik-watcher"));
    script.setWorldId(World);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    // The channel library comes first and outside the function, so that it is defined when the
    // watcher's function runs.
    script.setSourceCode(source(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         QStringLiteral("\n(function () {\n") + common() +
                         source(QStringLiteral(":/browser/scripts/Watcher.js")) + QStringLiteral("\n})();"));
    return script;
}

// A document whose state has no setWatching is passed over without a script error.
QString PageScripts::setWatching(bool on) {
    static const QString body = QStringLiteral("(function (on) {\n") + common() +
                                QStringLiteral("\nvar state = programState();\n"
                                               "if (state.setWatching)\n"
                                               "    state.setWatching(on);\n"
                                               "})(");
    return body + (on ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")");
}
