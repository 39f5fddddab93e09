#pragma once

#include "base/RuntimeError.h"
#include "platform/jetv1/V1Database.h"

#include <QByteArray>
#include <QIODevice>

// What the reader process and the program say to each other: the program writes the database password
// to the reader's input; the reader answers on its output with the file's tables or the error that
// stopped it.
namespace jetv1 {

void WritePassword(QIODevice& to, const QString& password);
// The password sent; the empty text when none arrived.
QString ReadPassword(QIODevice& from);

void WriteTables(QIODevice& to, const QList<NamedTable>& tables);
void WriteError(QIODevice& to, const RuntimeError& error);
// The tables of a whole answer. Raises the error the reader sent, or 3049 naming path for an answer
// that is cut short or malformed.
QList<NamedTable> ReadAnswer(const QByteArray& answer, const QString& path);

} // namespace jetv1
