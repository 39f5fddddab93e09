#pragma once

#include <QStringList>

// The identity editor's country list: the two most asked for first, then every country alphabetically.
const QStringList& CountryNames();
