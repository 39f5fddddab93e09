/*
 * Reads the JSON that the page scripts send back into snapshots, events and action results, and
 * writes the actions that go out to them. Objects are read by member name, while elements, forms,
 * cells, ancestors and results are rows read by position. Elements name their table cell and
 * nearest ancestor by number, and DescribedOnce resolves those numbers within the document or
 * event that carries them. Bad input raises no error: a missing or mistyped member gives its
 * default, and an unknown event kind gives no event.
 */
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

// Range is checked before the cast, because casting a double that does not fit an int is
// undefined. 3.7 gives 3; 3000000000 gives the fallback.
int number(const QJsonValue& value, int fallback) {
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(d);
}

int number(const QJsonObject& object, QLatin1String key, int fallback) {
    return number(object.value(key), fallback);
}

// The page script sends descriptions as rows: arrays whose members stand in a fixed order, the members at the
// end that hold their defaults left out. A flag is 1 (or true).
class Row {
public:
    // A value that is no array makes an empty row. Reading past the end gives an undefined value,
    // which the readers below turn into an empty text, -1, false or an empty list; this is how
    // members left out at the end get their defaults.
    explicit Row(const QJsonValue& value) : m_members(value.toArray()) {}

    QString text(qsizetype at) const { return m_members.at(at).toString(); }
    // The qualified name is needed, since the member function hides the free ones of the same
    // name.
    int number(qsizetype at) const { return ::number(m_members.at(at), -1); }
    bool flag(qsizetype at) const {
        const QJsonValue value = m_members.at(at);
        return value.toBool() || value.toDouble() == 1;
    }
    QJsonArray list(qsizetype at) const { return m_members.at(at).toArray(); }

private:
    QJsonArray m_members;
};

// The positions of the members of each kind of row.
namespace form {
enum { Path, Name, Id, Action };
}
namespace element {
// The order is shared with the page script, so a member put in the middle would shift every later
// one on this side alone. A row that stops after Parent has eight members and reads as
// selectedIndex -1, an empty value and no options.
enum {
    Path,
    Tag,
    Type,
    Name,
    Id,
    FormIndex,
    Cell,
    Parent,
    SelectedIndex,
    Value,
    Checked,
    Options,
    Src,
    Alt,
    Href,
    HasOnclick,
    TextBefore,
    TextAfter
};
}
namespace cell {
enum { Text, HoldsField, Left, Index, Above, Html };
}
namespace ancestor {
enum { Tag, Parent, Id, Name, Action, Href, HasOnclick };
}
namespace result {
enum { Outcome, Value, Checked, SelectedIndex };
}

template <typename T, typename Read> QList<T> listOf(const QJsonArray& array, Read read) {
    QList<T> items;
    items.reserve(array.size());
    for (const QJsonValue& value : array)
        items.append(read(value));
    return items;
}

template <typename T, typename Read> QList<T> listOf(const QJsonObject& object, QLatin1String key, Read read) {
    return listOf<T>(object.value(key).toArray(), read);
}

PageOption optionFromJson(const QJsonValue& value) {
    const Row row(value);
    return {row.text(0), row.text(1)};
}

PageCell cellFromRow(const Row& row) {
    return {row.text(cell::Text), row.flag(cell::HoldsField)};
}

// The Parent member is not copied: it is only a row number, which DescribedOnce::ancestors
// follows.
PageAncestor ancestorFromRow(const Row& row) {
    PageAncestor ancestor;
    ancestor.tag = row.text(ancestor::Tag);
    ancestor.id = row.text(ancestor::Id);
    ancestor.name = row.text(ancestor::Name);
    ancestor.action = row.text(ancestor::Action);
    ancestor.href = row.text(ancestor::Href);
    ancestor.hasOnclick = row.flag(ancestor::HasOnclick);
    return ancestor;
}

// The cells and ancestors a document (or an event) describes once, which its elements refer to by number.
// Each is built once, however many elements refer to it; the lists the elements get share their text.
class DescribedOnce {
public:
    // The rows are kept as JSON and built when an element first asks for them.
    explicit DescribedOnce(const QJsonObject& owner)
        : m_cells(owner.value(QLatin1String("cells")).toArray()),
          m_ancestors(owner.value(QLatin1String("ancestors")).toArray()) {}

    // An element without a cell has -1 here and gets nothing, as does a number past the last row.
    std::optional<PageTableCell> tableCell(int held) {
        if (held < 0 || held >= m_cells.size())
            return std::nullopt;
        auto known = m_tableCells.constFind(held);
        if (known == m_tableCells.cend()) {
            const Row row(m_cells.at(held));
            PageTableCell tableCell;
            // The row's number serves as the cell's id, so elements in one cell carry the same id;
            // it means nothing outside this document or event.
            tableCell.cellId = held;
            tableCell.cellIndex = row.number(cell::Index);
            tableCell.text = row.text(cell::Text);
            tableCell.html = row.text(cell::Html);
            tableCell.toTheLeft = cellsLeftOf(row, held);
            // This reference may name a later row, unlike those along a chain: it is followed for
            // one step only and so cannot loop.
            const int above = row.number(cell::Above);
            if (above >= 0 && above < m_cells.size()) {
                const Row aboveRow(m_cells.at(above));
                tableCell.above = cellFromRow(aboveRow);
                tableCell.leftOfAbove = cellsLeftOf(aboveRow, above);
            }
            // The search ended at cend, so the iterator must be replaced by that of the new entry
            // before it is read below.
            known = m_tableCells.insert(held, tableCell);
        }
        return *known;
    }

    // The ancestors from that one up, nearest first.
    QList<PageAncestor> ancestors(int held) {
        if (held < 0 || held >= m_ancestors.size())
            return {};
        auto known = m_chains.constFind(held);
        if (known == m_chains.cend()) {
            QList<PageAncestor> chain;
            // With row 2 naming 1 as its parent, row 1 naming 0 and row 0 naming none, asking for
            // 2 gives rows 2, 1, 0.
            for (int n = held; n >= 0 && n < m_ancestors.size();) {
                const Row row(m_ancestors.at(n));
                chain.append(ancestorFromRow(row));
                n = nextOf(row, ancestor::Parent, n);
            }
            known = m_chains.insert(held, chain);
        }
        return *known;
    }

private:
    // A reference along a chain must name an earlier row; any other ends the chain.
    static int nextOf(const Row& row, qsizetype at, int current) {
        const int next = row.number(at);
        // From row 5, a reference to 3 goes on to 3, while 5 or 8 gives -1. As the numbers only
        // fall, a walk ends even when the page sends references in a circle.
        return next < current ? next : -1;
    }

    // A label never comes from beyond a cell that holds a field, so the walk ends there: a row of many fields
    // costs no more than many rows.
    QList<PageCell> cellsLeftOf(const Row& start, int held) const {
        QList<PageCell> cells;
        // The start cell itself is left out, and the field cell that ends the walk is kept as the
        // last entry. With cells 0 to 3 in a row and a field in cell 1, starting from 3 gives 2
        // and 1, but not 0.
        for (int n = nextOf(start, cell::Left, held); n >= 0;) {
            const Row row(m_cells.at(n));
            cells.append(cellFromRow(row));
            if (cells.last().holdsField)
                break;
            n = nextOf(row, cell::Left, n);
        }
        return cells;
    }

    QJsonArray m_cells;
    QJsonArray m_ancestors;
    QHash<int, PageTableCell> m_tableCells;
    QHash<int, QList<PageAncestor>> m_chains;
};

// The numbers in the row count within the arrays describedOnce was made from, so both must come
// from the same document or event.
PageElement elementFromJson(const QJsonValue& value, DescribedOnce& describedOnce) {
    const Row row(value);
    PageElement element;
    element.path = row.text(element::Path);
    element.tag = row.text(element::Tag);
    element.type = row.text(element::Type);
    element.name = row.text(element::Name);
    element.id = row.text(element::Id);
    element.value = row.text(element::Value);
    element.checked = row.flag(element::Checked);
    element.selectedIndex = row.number(element::SelectedIndex);
    element.options = listOf<PageOption>(row.list(element::Options), optionFromJson);
    element.src = row.text(element::Src);
    element.alt = row.text(element::Alt);
    element.href = row.text(element::Href);
    element.hasOnclick = row.flag(element::HasOnclick);
    element.formIndex = row.number(element::FormIndex);
    element.textBefore = row.text(element::TextBefore);
    element.textAfter = row.text(element::TextAfter);
    element.cell = describedOnce.tableCell(row.number(element::Cell));
    element.ancestors = describedOnce.ancestors(row.number(element::Parent));
    return element;
}

PageForm formFromJson(const QJsonValue& value) {
    const Row row(value);
    return {row.text(form::Path), row.text(form::Name), row.text(form::Id), row.text(form::Action)};
}

QJsonObject objectOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// These names are what the page script is sent, so they change only together with it. A kind
// without a case here goes out with an empty name.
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

// Missing or unknown text counts as Failed, so an answer that is not understood is never taken for
// done.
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
    // One for each document, as the cell and ancestor numbers start again at 0 in every document.
    DescribedOnce describedOnce(object);
    document.elements = listOf<PageElement>(object, QLatin1String("elements"), [&](const QJsonValue& element) {
        return elementFromJson(element, describedOnce);
    });
    return document;
}

// Null stands both for a frame that is not in the snapshot and for one that could not be read. The
// pointer leads into the documents list, so it holds only while the snapshot lives and that list
// is unchanged.
const PageDocument* PageSnapshot::document(int frame) const {
    for (const PageDocument& document : documents) {
        if (document.frame == frame)
            return document.readable ? &document : nullptr;
    }
    return nullptr;
}

// Text that is not valid JSON gives a snapshot without documents.
PageSnapshot PageSnapshot::fromJson(const QByteArray& json) {
    PageSnapshot snapshot;
    snapshot.documents =
        listOf<PageDocument>(objectOf(json), QLatin1String("documents"),
                             [](const QJsonValue& document) { return PageDocument::fromJson(document.toObject()); });
    return snapshot;
}

QJsonArray PageAction::toJson() const {
    // The page script gets these seven members by position, whatever the kind, so their order is
    // fixed and unused ones are sent too.
    return QJsonArray{frame, path, tag, QLatin1String(kindName(kind)), text, checked, index};
}

QJsonArray actionsToJson(const QList<PageAction>& actions) {
    QJsonArray array;
    for (const PageAction& action : actions)
        array.append(action.toJson());
    return array;
}

// Answers are matched to actions by position, and the list has one result for each action whatever
// came back. With three actions and two answers, the third result stays as it was
// default-constructed; answers beyond the count are ignored.
QList<PageActionResult> actionResultsFromJson(const QByteArray& json, qsizetype actionCount) {
    const QJsonArray answers = objectOf(json).value(QLatin1String("results")).toArray();
    QList<PageActionResult> results(actionCount);
    for (qsizetype i = 0; i < actionCount && i < answers.size(); ++i) {
        const Row answer(answers.at(i));
        PageActionResult& result = results[i];
        result.outcome = outcomeFromText(answer.text(result::Outcome));
        result.value = answer.text(result::Value);
        result.checked = answer.flag(result::Checked);
        result.selectedIndex = answer.number(result::SelectedIndex);
    }
    return results;
}

// False for an empty list, so no results at all does not count as a refusal.
bool anyRefused(const QList<PageActionResult>& results) {
    return std::any_of(results.cbegin(), results.cend(),
                       [](const PageActionResult& result) { return result.outcome == PageActionOutcome::OtherSite; });
}

// The kind is settled first, so a record of another kind is dropped before its element is read.
std::optional<PageEvent> PageEvent::fromJson(const QJsonObject& object) {
    const std::optional<Kind> kind = eventKindFromText(text(object, QLatin1String("kind")));
    if (!kind)
        return std::nullopt;
    PageEvent event;
    event.kind = *kind;
    event.frame = number(object, QLatin1String("frame"), 0);
    event.address = text(object, QLatin1String("address"));
    // An event brings its own cells and ancestors beside its element, so it can be read without a
    // snapshot.
    DescribedOnce describedOnce(object);
    event.element = elementFromJson(object.value(QLatin1String("element")), describedOnce);
    return event;
}
