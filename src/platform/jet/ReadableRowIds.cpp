#include "platform/jet/ReadableRowIds.h"

#include "platform/jet/DatabaseState.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace jet {

namespace {

// Large enough that no row id lies beyond it.
constexpr qint64 kLastRowId = std::numeric_limits<qint64>::max() / 2;
// More rows than a damaged stretch of a table holds.
constexpr qint64 kMostRowsCounted = 4096;

// Runs read; false when it met a damaged page. Any other error goes on.
template <class Read> bool unlessDamaged(Read read) {
    try {
        read();
        return true;
    } catch (const Error& e) {
        if (e.number() != err::CorruptDatabase)
            throw;
        return false;
    }
}

class TableReader {
public:
    TableReader(DatabaseState& state, const QString& table) : m_state(state), m_table(quoteName(table)) {}

    // Reads every whole row with an id above after, appending the ids; false when a damaged page stopped
    // it, with after then the last id read.
    bool readFrom(qint64& after, QList<qint64>& ids) {
        return unlessDamaged([&] {
            Statement rows(m_state.handle(),
                           QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(m_table));
            rows.bind({after});
            while (rows.step()) {
                after = rows.wholeNumber(0);
                ids << after;
            }
        });
    }

    // The first id at or above from, found by a seek that touches only the pages on its way; nothing when the
    // seek meets a damaged page. found is false when no row lies at or above from.
    std::optional<qint64> seek(qint64 from, bool& found) {
        qint64 id = 0;
        const bool read = unlessDamaged([&] {
            Statement first(
                m_state.handle(),
                QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(m_table));
            first.bind({from});
            found = first.step();
            if (found)
                id = first.wholeNumber(0);
        });
        return read ? std::optional<qint64>(id) : std::nullopt;
    }

    // Whether the row of id is on a damaged page (as opposed to readable or absent).
    bool damaged(qint64 id) {
        return !unlessDamaged([&] {
            Statement row(m_state.handle(), QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(m_table));
            row.bind({id});
            row.step();
        });
    }

    // Every row id in order, by a walk that reads no row's content; nothing when the walk meets a damaged page.
    std::optional<QList<qint64>> listIds() {
        QList<qint64> ids;
        const bool read = unlessDamaged([&] {
            Statement rows(m_state.handle(), QStringLiteral("SELECT rowid FROM %1").arg(m_table));
            while (rows.step())
                ids << rows.wholeNumber(0);
        });
        if (!read)
            return std::nullopt;
        // The walk may have gone through an index.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private:
    DatabaseState& m_state;
    QString m_table;
};

// A table whose pages can all be walked: only some rows' content is damaged. The walk that reads the rows
// whole stops at the first of them; each row from there on is read by its id, which reaches it past the damage.
ReadableRows readWalkable(TableReader& reader, const QList<qint64>& ids) {
    ReadableRows result;
    qint64 after = 0;
    if (reader.readFrom(after, result.ids))
        return result;
    for (qsizetype position = result.ids.size(); position < ids.size(); ++position) {
        if (reader.damaged(ids[position]))
            ++result.unreadable;
        else
            result.ids << ids[position];
    }
    return result;
}

// A table with a damaged page on the way between rows: its rows are reached by their ids, past the damage.
ReadableRows readPastDamage(TableReader& reader) {
    ReadableRows result;
    qint64 after = 0;
    while (!reader.readFrom(after, result.ids)) {
        // The smallest id above after whose seek passes the damage: further and further, then back by halves.
        qint64 failed = after;
        qint64 passed = after;
        qint64 step = 1;
        bool found = false;
        std::optional<qint64> next;
        while (!next && failed < kLastRowId) {
            passed = std::min(failed + step, kLastRowId);
            next = reader.seek(passed, found);
            if (!next) {
                failed = passed;
                step *= 2;
            }
        }
        if (!next) {
            // The damage reaches the table's end, where the rows cannot be counted.
            ++result.unreadable;
            result.uncounted = true;
            return result;
        }
        while (passed - failed > 1) {
            const qint64 middle = failed + (passed - failed) / 2;
            bool middleFound = false;
            if (const auto id = reader.seek(middle, middleFound)) {
                passed = middle;
                next = id;
                found = middleFound;
            } else {
                failed = middle;
            }
        }
        // Every id between the last row read and the first reachable one lies on the damaged pages; past a few
        // pages' worth they are not rows any more but the ids that no row has.
        for (qint64 id = after + 1; id < std::min(passed, after + 1 + kMostRowsCounted); ++id)
            result.unreadable += reader.damaged(id) ? 1 : 0;
        if (!found)
            return result;
        // The first reachable row is read by itself (a walk from it may meet the damage again at once), and
        // reading goes on after it.
        if (reader.damaged(*next))
            ++result.unreadable;
        else
            result.ids << *next;
        after = *next;
    }
    return result;
}

} // namespace

ReadableRows ReadableRowIds(DatabaseState& state, const QString& table) {
    TableReader reader(state, table);
    const std::optional<QList<qint64>> ids = reader.listIds();
    return ids ? readWalkable(reader, *ids) : readPastDamage(reader);
}

} // namespace jet
