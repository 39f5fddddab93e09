#pragma once

#include "platform/browser/PageSnapshot.h"

#include <QJsonObject>
#include <QString>
#include <QWebEngineScript>

// The program's scripts for pages. They all run in the program's own script world, which the page's
// scripts cannot reach; what they send back is JSON text.
namespace PageScripts {

constexpr quint32 World = QWebEngineScript::ApplicationWorld;

// Answers the page's snapshot as JSON text, for PageSnapshotCache. known (frame number -> description
// id) names the descriptions the program holds: a document still so described answers its values only.
QString snapshot(const QJsonObject& known);

// Applies the actions in order and answers their outcomes as JSON text; a document whose origin is not
// that of site is not touched. The actions and the site go into the script as JSON text in a string
// literal: values are data, never code.
QString actions(const QList<PageAction>& actions, const QUrl& site);

// The watcher placed in every top document as it is created: it reports frame loads and, while the
// program watches, the user's actions over the channel object "tarvikBridge".
QWebEngineScript watcher();

// Switches the watcher of the top document on or off.
QString setWatching(bool on);

} // namespace PageScripts
