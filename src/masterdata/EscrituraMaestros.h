#pragma once
// The rules the master windows' data controls write through: inserts,
// compare-and-set changes and deletions of the master tables, a deletion
// refused in its own transaction when a record of either file uses the row.
#include "platform/sqlite/ReglasTablaDatos.h"

#include <memory>

std::shared_ptr<ReglasTablaDatos> ReglasMaestros();
