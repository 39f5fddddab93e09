#pragma once

#include "platform/browser/PageSnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

// The descriptions of the documents last read from one window's page. A document whose description is
// held here and whose markup, address and label texts have not changed since comes back from the page
// with its elements' values only; the rest is taken from here.
class PageSnapshotCache {
public:
    // The descriptions held, as the snapshot script takes them: frame number -> description id.
    QJsonObject known() const;
    // The snapshot the page's answer stands for, whose descriptions are held from now on; nothing when
    // the answer refers to a description that is not held.
    std::optional<PageSnapshot> read(const QByteArray& json);
    void clear();

private:
    struct Held {
        QString id;
        PageDocument document;
    };

    QHash<int, Held> m_held;
};
