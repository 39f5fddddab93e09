#pragma once

#include "platform/jetv1/V1Database.h"

namespace jetv1 {

// Opens a Jet 3 file through mdbtools, read-only: the file is never written, whatever happens. The
// database password stored in the file's header must equal password, as the engine required; pages
// written with the engine's encryption option are deciphered.
std::unique_ptr<Database> OpenJet3File(const QString& path, const QString& password);

} // namespace jetv1
