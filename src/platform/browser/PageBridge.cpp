/*
 * Turns the watcher's JSON records into signals: frame loads go out at all times, other events
 * only while watching is on.
 */
#include "platform/browser/PageBridge.h"

#include <QJsonDocument>
#include <QJsonObject>

void PageBridge::setWatching(bool on) {
    if (m_watching == on)
        return;
    m_watching = on;
    emit watchingChanged();
}

void PageBridge::report(const QString& json) {
    const QJsonObject record = QJsonDocument::fromJson(json.toUtf8()).object();
    if (record.value(QLatin1String("kind")).toString() == QLatin1String("frameLoad")) {
        // A missing frame number reads as -1; that and 0 are dropped, as is text that is no JSON
        // object.
        const int frame = record.value(QLatin1String("frame")).toInt(-1);
        if (frame >= 1)
            emit frameLoaded(frame, record.value(QLatin1String("address")).toString());
        return;
    }
    // A record can still be under way when watching has stopped.
    if (!m_watching)
        return;
    if (const std::optional<PageEvent> event = PageEvent::fromJson(record))
        emit pageEvent(*event);
}
