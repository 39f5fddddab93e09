/*
 * Rebuilds a whole page snapshot from an answer that may bring only element values for documents
 * described earlier. The ids from known() tell the page what is held; read() then pairs each short
 * answer with the held description by frame and id, and parses the others in full. A successful
 * read replaces everything held, while one that returns nothing leaves it as it was.
 */
#include "platform/browser/PageSnapshotCache.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The held document with what the page answered for it now: its address, title and values.
std::optional<PageDocument> refreshed(PageDocument document, const QJsonObject& answer) {
    const QJsonArray values = answer.value(QLatin1String("values")).toArray();
    // Values are matched to elements by position alone, so the counts must agree: 3 values for 4
    // held elements give nothing, and read() then gives up the whole answer.
    if (values.size() != document.elements.size())
        return std::nullopt;
    document.address = answer.value(QLatin1String("address")).toString();
    document.domain = answer.value(QLatin1String("domain")).toString();
    document.title = answer.value(QLatin1String("title")).toString();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QJsonArray value = values.at(i).toArray();
        PageElement& element = document.elements[i];
        element.value = value.at(0).toString();
        element.checked = value.at(1).toBool();
        // A missing or non-numeric index becomes -1, no choice, instead of 0, which would mean the
        // first option.
        element.selectedIndex = value.at(2).toInt(-1);
    }
    return document;
}

// What is held of a document: its description without the values, which every answer brings afresh, so
// that what the user typed is kept by the page alone.
PageDocument withoutValues(PageDocument document) {
    for (PageElement& element : document.elements) {
        element.value.clear();
        element.checked = false;
        element.selectedIndex = -1;
    }
    return document;
}

} // namespace

QJsonObject PageSnapshotCache::known() const {
    QJsonObject known;
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held)
        known.insert(QString::number(held.key()), held->id);
    return known;
}

std::optional<PageSnapshot> PageSnapshotCache::read(const QByteArray& json) {
    const QJsonArray answers = QJsonDocument::fromJson(json).object().value(QLatin1String("documents")).toArray();
    PageSnapshot snapshot;
    // Collected apart from m_held, which the loop still looks up and which must survive an early
    // return. Frames the answer leaves out are dropped at the final assignment.
    QHash<int, Held> held;
    for (const QJsonValue& value : answers) {
        const QJsonObject answer = value.toObject();
        const QJsonValue same = answer.value(QLatin1String("same"));
        PageDocument document;
        if (same.isString()) {
            const Held previous = m_held.value(answer.value(QLatin1String("frame")).toInt(-1));
            std::optional<PageDocument> current;
            if (previous.id == same.toString())
                current = refreshed(previous.document, answer);
            if (!current)
                return std::nullopt;
            document = *current;
        } else {
            document = PageDocument::fromJson(answer);
        }
        const QString id = same.isString() ? same.toString() : answer.value(QLatin1String("id")).toString();
        // A document without an id still goes into the snapshot but is not held, so known() cannot
        // offer it.
        if (!id.isEmpty())
            held.insert(document.frame, {id, withoutValues(document)});
        snapshot.documents.append(document);
    }
    m_held = held;
    return snapshot;
}

void PageSnapshotCache::clear() {
    m_held.clear();
}
