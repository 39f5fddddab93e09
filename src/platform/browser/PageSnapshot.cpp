#include "platform/browser/PageSnapshot.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <limits>

namespace {

// Lenient readers: a member that is missing or of another type gives the default.

QString text(const QJsonObject& object, QLatin1String key) {
    return object.value(key).toString();
}

bool flag(const QJsonObject& object, QLatin1String key) {
    return object.value(key).toBool();
}

int number(const QJsonObject& object, QLatin1String key, int fallback) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(d);
}

template <typename T, typename Read> QList<T> listOf(const QJsonObject& object, QLatin1String key, Read read) {
    QList<T> items;
    const QJsonArray array = object.value(key).toArray();
    items.reserve(array.size());
    for (const QJsonValue& value : array)
        items.append(read(value.toObject()));
    return items;
}

PageOption optionFromJson(const QJsonObject& object) {
    return {text(object, QLatin1String("text")), text(object, QLatin1String("value"))};
}

PageCell cellFromJson(const QJsonObject& object) {
    return {text(object, QLatin1String("text")), flag(object, QLatin1String("holdsField"))};
}

PageTableCell tableCellFromJson(const QJsonObject& object) {
    PageTableCell cell;
    cell.cellId = number(object, QLatin1String("cellId"), -1);
    cell.cellIndex = number(object, QLatin1String("cellIndex"), -1);
    cell.text = text(object, QLatin1String("text"));
    cell.html = text(object, QLatin1String("html"));
    cell.toTheLeft = listOf<PageCell>(object, QLatin1String("toTheLeft"), cellFromJson);
    if (object.value(QLatin1String("above")).isObject())
        cell.above = cellFromJson(object.value(QLatin1String("above")).toObject());
    cell.leftOfAbove = listOf<PageCell>(object, QLatin1String("leftOfAbove"), cellFromJson);
    return cell;
}

PageAncestor ancestorFromJson(const QJsonObject& object) {
    PageAncestor ancestor;
    ancestor.tag = text(object, QLatin1String("tag"));
    ancestor.id = text(object, QLatin1String("id"));
    ancestor.name = text(object, QLatin1String("name"));
    ancestor.action = text(object, QLatin1String("action"));
    ancestor.href = text(object, QLatin1String("href"));
    ancestor.hasOnclick = flag(object, QLatin1String("hasOnclick"));
    return ancestor;
}

PageForm formFromJson(const QJsonObject& object) {
    return {text(object, QLatin1String("path")), text(object, QLatin1String("name")), text(object, QLatin1String("id")),
            text(object, QLatin1String("action"))};
}

QJsonObject objectOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

const char* kindName(PageAction::Kind kind) {
    switch (kind) {
    case PageAction::Kind::SetValue:
        return "setValue";
    case PageAction::Kind::SetChecked:
        return "setChecked";
    case PageAction::Kind::SelectIndex:
        return "selectIndex";
    case PageAction::Kind::SelectOption:
        return "selectOption";
    case PageAction::Kind::Click:
        return "click";
    }
    return "";
}

PageActionOutcome outcomeFromText(const QString& outcome) {
    if (outcome == QLatin1String("done"))
        return PageActionOutcome::Done;
    if (outcome == QLatin1String("noDocument"))
        return PageActionOutcome::NoDocument;
    if (outcome == QLatin1String("otherSite"))
        return PageActionOutcome::OtherSite;
    if (outcome == QLatin1String("noElement"))
        return PageActionOutcome::NoElement;
    if (outcome == QLatin1String("notApplicable"))
        return PageActionOutcome::NotApplicable;
    return PageActionOutcome::Failed;
}

std::optional<PageEvent::Kind> eventKindFromText(const QString& kind) {
    if (kind == QLatin1String("click"))
        return PageEvent::Kind::Click;
    if (kind == QLatin1String("change"))
        return PageEvent::Kind::Change;
    if (kind == QLatin1String("drop"))
        return PageEvent::Kind::Drop;
    if (kind == QLatin1String("unload"))
        return PageEvent::Kind::Unload;
    return std::nullopt;
}

} // namespace

PageElement PageElement::fromJson(const QJsonObject& object) {
    PageElement element;
    element.path = text(object, QLatin1String("path"));
    element.tag = text(object, QLatin1String("tag"));
    element.type = text(object, QLatin1String("type"));
    element.name = text(object, QLatin1String("name"));
    element.id = text(object, QLatin1String("id"));
    element.value = text(object, QLatin1String("value"));
    element.checked = flag(object, QLatin1String("checked"));
    element.selectedIndex = number(object, QLatin1String("selectedIndex"), -1);
    element.options = listOf<PageOption>(object, QLatin1String("options"), optionFromJson);
    element.src = text(object, QLatin1String("src"));
    element.alt = text(object, QLatin1String("alt"));
    element.href = text(object, QLatin1String("href"));
    element.hasOnclick = flag(object, QLatin1String("hasOnclick"));
    element.formIndex = number(object, QLatin1String("formIndex"), -1);
    element.textBefore = text(object, QLatin1String("textBefore"));
    element.textAfter = text(object, QLatin1String("textAfter"));
    if (object.value(QLatin1String("cell")).isObject())
        element.cell = tableCellFromJson(object.value(QLatin1String("cell")).toObject());
    element.ancestors = listOf<PageAncestor>(object, QLatin1String("ancestors"), ancestorFromJson);
    return element;
}

PageDocument PageDocument::fromJson(const QJsonObject& object) {
    PageDocument document;
    document.frame = number(object, QLatin1String("frame"), 0);
    document.readable = flag(object, QLatin1String("readable"));
    document.address = text(object, QLatin1String("address"));
    document.domain = text(object, QLatin1String("domain"));
    document.title = text(object, QLatin1String("title"));
    document.forms = listOf<PageForm>(object, QLatin1String("forms"), formFromJson);
    document.elements = listOf<PageElement>(object, QLatin1String("elements"), PageElement::fromJson);
    return document;
}

const PageDocument* PageSnapshot::document(int frame) const {
    for (const PageDocument& document : documents) {
        if (document.frame == frame)
            return document.readable ? &document : nullptr;
    }
    return nullptr;
}

PageSnapshot PageSnapshot::fromJson(const QByteArray& json) {
    PageSnapshot snapshot;
    snapshot.documents = listOf<PageDocument>(objectOf(json), QLatin1String("documents"), PageDocument::fromJson);
    return snapshot;
}

QJsonObject PageAction::toJson() const {
    return QJsonObject{{QLatin1String("frame"), frame}, {QLatin1String("path"), path},
                       {QLatin1String("tag"), tag},     {QLatin1String("kind"), QLatin1String(kindName(kind))},
                       {QLatin1String("text"), text},   {QLatin1String("checked"), checked},
                       {QLatin1String("index"), index}};
}

QJsonArray actionsToJson(const QList<PageAction>& actions) {
    QJsonArray array;
    for (const PageAction& action : actions)
        array.append(action.toJson());
    return array;
}

QList<PageActionResult> actionResultsFromJson(const QByteArray& json, qsizetype actionCount) {
    const QJsonArray answers = objectOf(json).value(QLatin1String("results")).toArray();
    QList<PageActionResult> results(actionCount);
    for (qsizetype i = 0; i < actionCount && i < answers.size(); ++i)
        results[i].outcome = outcomeFromText(answers.at(i).toObject().value(QLatin1String("outcome")).toString());
    return results;
}

bool anyRefused(const QList<PageActionResult>& results) {
    return std::any_of(results.cbegin(), results.cend(),
                       [](const PageActionResult& result) { return result.outcome == PageActionOutcome::OtherSite; });
}

std::optional<PageEvent> PageEvent::fromJson(const QJsonObject& object) {
    const std::optional<Kind> kind = eventKindFromText(text(object, QLatin1String("kind")));
    if (!kind)
        return std::nullopt;
    PageEvent event;
    event.kind = *kind;
    event.frame = number(object, QLatin1String("frame"), 0);
    event.address = text(object, QLatin1String("address"));
    event.element = PageElement::fromJson(object.value(QLatin1String("element")).toObject());
    return event;
}
