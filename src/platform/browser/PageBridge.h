#pragma once

#include "platform/browser/PageSnapshot.h"

#include <QObject>

// The object the watcher script of a page talks to over the page's channel. Only the program's script
// world has the channel, so the page's own scripts cannot call it; what comes in is data and is read as such.
class PageBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool watching READ watching NOTIFY watchingChanged)

public:
    using QObject::QObject;

    bool watching() const { return m_watching; }
    void setWatching(bool on);

    // One record of the watcher, as JSON text.
    Q_INVOKABLE void report(const QString& json);

signals:
    void watchingChanged();
    void pageEvent(const PageEvent& event);
    void frameLoaded(int frame, const QString& address);

private:
    bool m_watching = false;
};
