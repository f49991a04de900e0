#pragma once

namespace dwel::persistor {

class Persistor;

// Brings the persistor's full-text entries up to date from its table, as Persistor::syncFtsTable
// does, in a few set-based statements when every indexed field is a text column of the table
// (else through syncFtsTable): entries of rows that are gone or whose text changed are written
// anew, rows without one get one, current entries stay as they are. For after writes made with
// the index detached. False without an index or when a statement failed (nothing is changed then).
bool refreshFtsEntries(Persistor *persistor);

} // namespace dwel::persistor
