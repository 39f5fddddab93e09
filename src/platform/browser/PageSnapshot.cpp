#include "platform/browser/PageSnapshot.h"

#include <QHash>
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

// The cells and ancestors a document (or an event) describes once, which its elements refer to by number.
// Each is built once, however many elements refer to it; the lists the elements get share their text.
class DescribedOnce {
public:
    explicit DescribedOnce(const QJsonObject& owner)
        : m_cells(owner.value(QLatin1String("cells")).toArray()),
          m_ancestors(owner.value(QLatin1String("ancestors")).toArray()) {}

    std::optional<PageTableCell> tableCell(const QJsonObject& element) {
        const int held = number(element, QLatin1String("cell"), -1);
        if (held < 0 || held >= m_cells.size())
            return std::nullopt;
        auto known = m_tableCells.constFind(held);
        if (known == m_tableCells.cend()) {
            const QJsonObject row = m_cells.at(held).toObject();
            PageTableCell cell;
            cell.cellId = held;
            cell.cellIndex = number(row, QLatin1String("index"), -1);
            cell.text = text(row, QLatin1String("text"));
            cell.html = text(row, QLatin1String("html"));
            cell.toTheLeft = cellsLeftOf(held);
            const int above = number(row, QLatin1String("above"), -1);
            if (above >= 0 && above < m_cells.size()) {
                cell.above = cellFromJson(m_cells.at(above).toObject());
                cell.leftOfAbove = cellsLeftOf(above);
            }
            known = m_tableCells.insert(held, cell);
        }
        return *known;
    }

    // The element's ancestors, nearest first.
    QList<PageAncestor> ancestors(const QJsonObject& element) {
        const int held = number(element, QLatin1String("parent"), -1);
        if (held < 0 || held >= m_ancestors.size())
            return {};
        auto known = m_chains.constFind(held);
        if (known == m_chains.cend()) {
            QList<PageAncestor> chain;
            for (int n = held; n >= 0 && n < m_ancestors.size();) {
                const QJsonObject row = m_ancestors.at(n).toObject();
                chain.append(ancestorFromJson(row));
                n = nextOf(row, QLatin1String("parent"), n);
            }
            known = m_chains.insert(held, chain);
        }
        return *known;
    }

private:
    // A reference along a chain must name an earlier row; any other ends the chain.
    static int nextOf(const QJsonObject& row, QLatin1String key, int current) {
        const int next = number(row, key, -1);
        return next < current ? next : -1;
    }

    // A label never comes from beyond a cell that holds a field, so the walk ends there: a row of many fields
    // costs no more than many rows.
    QList<PageCell> cellsLeftOf(int held) const {
        QList<PageCell> cells;
        for (int n = nextOf(m_cells.at(held).toObject(), QLatin1String("left"), held); n >= 0;) {
            const QJsonObject row = m_cells.at(n).toObject();
            cells.append(cellFromJson(row));
            if (cells.last().holdsField)
                break;
            n = nextOf(row, QLatin1String("left"), n);
        }
        return cells;
    }

    QJsonArray m_cells;
    QJsonArray m_ancestors;
    QHash<int, PageTableCell> m_tableCells;
    QHash<int, QList<PageAncestor>> m_chains;
};

PageElement elementFromJson(const QJsonObject& object, DescribedOnce& describedOnce) {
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
    element.cell = describedOnce.tableCell(object);
    element.ancestors = describedOnce.ancestors(object);
    return element;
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

PageDocument PageDocument::fromJson(const QJsonObject& object) {
    PageDocument document;
    document.frame = number(object, QLatin1String("frame"), 0);
    document.readable = flag(object, QLatin1String("readable"));
    document.address = text(object, QLatin1String("address"));
    document.domain = text(object, QLatin1String("domain"));
    document.title = text(object, QLatin1String("title"));
    document.forms = listOf<PageForm>(object, QLatin1String("forms"), formFromJson);
    DescribedOnce describedOnce(object);
    document.elements = listOf<PageElement>(object, QLatin1String("elements"), [&](const QJsonObject& element) {
        return elementFromJson(element, describedOnce);
    });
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
    for (qsizetype i = 0; i < actionCount && i < answers.size(); ++i) {
        const QJsonObject answer = answers.at(i).toObject();
        PageActionResult& result = results[i];
        result.outcome = outcomeFromText(text(answer, QLatin1String("outcome")));
        result.value = text(answer, QLatin1String("value"));
        result.checked = flag(answer, QLatin1String("checked"));
        result.selectedIndex = number(answer, QLatin1String("selectedIndex"), -1);
    }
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
    DescribedOnce describedOnce(object);
    event.element = elementFromJson(object.value(QLatin1String("element")).toObject(), describedOnce);
    return event;
}
