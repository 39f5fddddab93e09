/*
 * Defines the byte format between the program and its reader, both directions written and read
 * through the same Stream settings. An answer starts with a mark and a status: a status other than
 * 0 is followed by the error's description, while 0 is followed by the tables and an end mark.
 * Each table is its name, its column names, a row count and then one tagged value for each column
 * of each row. The writing functions and AnswerReader mirror each other field by field, so a
 * change to one needs the same change in the other.
 */
#include "platform/jetv1/ReaderProtocol.h"

#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <QDataStream>

namespace jetv1 {

namespace {

constexpr quint32 AnswerStart = 0x54563152; // "TV1R"
// The start mark's bytes in reverse order.
constexpr quint32 AnswerEnd = 0x52315654;
// Fixed, so that both sides encode strings and lists alike whatever Qt's default is.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

// Sent as one byte holding the position in this list, so reordering the kinds changes the format.
enum class ValueKind : quint8 { Null, WholeNumber, Number, Date, Text };

// A stream over the device in the one format both sides use.
class Stream : public QDataStream {
public:
    explicit Stream(QIODevice& device) : QDataStream(&device) { setVersion(StreamVersion); }
    explicit Stream(const QByteArray& bytes) : QDataStream(bytes) { setVersion(StreamVersion); }
};

// Dates and plain numbers are both stored as double; only the kind byte tells the reader which one
// to rebuild.
void writeValue(QDataStream& out, const jet::Value& value) {
    const jet::Value::Data& data = value.data();
    if (value.isNull())
        out << quint8(ValueKind::Null);
    else if (value.isText())
        out << quint8(ValueKind::Text) << std::get<QString>(data);
    else if (std::holds_alternative<qint64>(data))
        out << quint8(ValueKind::WholeNumber) << std::get<qint64>(data);
    else
        out << quint8(value.isDate() ? ValueKind::Date : ValueKind::Number) << std::get<double>(data);
}

// Reads an answer, checking every count against what is left of it, so a malformed answer cannot make
// the program reserve what it does not hold.
class AnswerReader {
public:
    AnswerReader(const QByteArray& answer, const QString& path) : m_in(answer), m_path(path) {}

    QList<NamedTable> read() {
        quint32 start = 0;
        qint32 status = 0;
        m_in >> start >> status;
        check(start == AnswerStart);
        if (status != 0) {
            QString description;
            m_in >> description;
            // Without this a description cut short would be raised as the reader's own error.
            check(m_in.status() == QDataStream::Ok);
            throw jet::Error(status, description);
        }
        QList<NamedTable> tables;
        for (qint32 t = 0, count = readCount(); t < count; ++t)
            tables.append(readTable());
        quint32 end = 0;
        m_in >> end;
        // Bytes left over after the end mark make the answer malformed too.
        check(end == AnswerEnd && m_in.atEnd());
        return tables;
    }

private:
    void check(bool good) const {
        if (!good || m_in.status() != QDataStream::Ok)
            jet::raise(jet::err::CorruptDatabase, m_path);
    }

    qint32 readCount() {
        qint32 count = -1;
        m_in >> count;
        // A count larger than the number of bytes left is refused: 1000 rows with 40 bytes to go
        // fails here, before any row is built.
        check(count >= 0 && count <= m_in.device()->bytesAvailable());
        return count;
    }

    NamedTable readTable() {
        NamedTable named;
        QStringList columns;
        m_in >> named.name >> columns;
        // Tests only the stream's state, so a damaged column list is caught before its size is
        // used.
        check(true);
        QList<QList<jet::Value>> rows;
        for (qint32 r = 0, count = readCount(); r < count; ++r) {
            QList<jet::Value> row;
            for (qsizetype c = 0; c < columns.size(); ++c)
                row.append(readValue());
            rows.append(row);
        }
        named.table = Recordset(columns, rows);
        return named;
    }

    jet::Value readValue() {
        quint8 kind = 0;
        m_in >> kind;
        jet::Value value;
        switch (ValueKind(kind)) {
        case ValueKind::Null:
            break;
        case ValueKind::WholeNumber: {
            qint64 number = 0;
            m_in >> number;
            value = jet::Value(number);
            break;
        }
        case ValueKind::Number:
        case ValueKind::Date: {
            double number = 0;
            m_in >> number;
            value = ValueKind(kind) == ValueKind::Date ? jet::Value::date(number) : jet::Value(number);
            break;
        }
        case ValueKind::Text: {
            QString text;
            m_in >> text;
            value = jet::Value(text);
            break;
        }
        default:
            check(false);
        }
        check(true);
        return value;
    }

    Stream m_in;
    QString m_path;
};

} // namespace

void WritePassword(QIODevice& to, const QString& password) {
    Stream out(to);
    out << password;
}

QString ReadPassword(QIODevice& from) {
    QString password;
    Stream in(from);
    in >> password;
    return password;
}

void WriteTables(QIODevice& to, const QList<NamedTable>& tables) {
    Stream out(to);
    out << AnswerStart << qint32(0) << qint32(tables.size());
    for (const NamedTable& named : tables) {
        out << named.name << named.table.columns() << qint32(named.table.rows().size());
        // A row shorter than the column list is filled up with nulls, since the reader expects a
        // value for each column.
        for (const QList<jet::Value>& row : named.table.rows())
            for (qsizetype c = 0; c < named.table.columns().size(); ++c)
                writeValue(out, row.value(c));
    }
    out << AnswerEnd;
}

void WriteError(QIODevice& to, const RuntimeError& error) {
    Stream out(to);
    // Number 0 is replaced, because a status of 0 would announce tables.
    out << AnswerStart << qint32(error.number() != 0 ? error.number() : jet::err::Generic) << error.description();
}

QList<NamedTable> ReadAnswer(const QByteArray& answer, const QString& path) {
    return AnswerReader(answer, path).read();
}

} // namespace jetv1
