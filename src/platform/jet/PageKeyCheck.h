#pragma once

#include <QByteArray>
#include <QString>

namespace jet {

// Whether key (the raw bytes handed to the cipher) authenticates at least one page of the keyed file at path.
// A file whose first page or schema is damaged refuses the right key in the same way as a wrong one; the
// pages' own authentication codes tell the two apart: a wrong key matches no page, a damaged file with the
// right key still matches its undamaged pages.
bool KeyAuthenticatesAnyPage(const QString& path, const QByteArray& key, qint64 pageSize);

} // namespace jet
