#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <memory>

// A table of the user database that holds one row (Header, Preferences) opened on that row; null after
// showing emptyText when the row is missing, or a report of the damage when the row cannot be read. Engine failures
// raise into the caller's handler.
std::unique_ptr<jet::Recordset> openSingleRow(const QString& table, const QString& emptyText);
