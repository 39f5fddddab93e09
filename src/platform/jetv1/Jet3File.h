#pragma once

#include "platform/jetv1/V1Database.h"

namespace jetv1 {

// Reads every table of a Jet 3 file through mdbtools, read-only: the file is never written, whatever
// happens. The database password stored in the file's header must equal password in code page 1252, as
// the engine required; pages written with the engine's encryption option are deciphered. A table that
// gives fewer or more rows than its definition records is an error (3049) that names it.
//
// mdbtools trusts what it reads: a damaged file can crash it or end the process. The program runs this in
// its reader process only (ReaderProcess.h).
QList<NamedTable> ReadJet3File(const QString& path, const QString& password);

} // namespace jetv1
