#pragma once

#include <functional>

namespace dwel::persistor {

class Persistor;

// Runs one step of a longer piece of work and returns its result: for a caller that takes the
// hold of the connection's writes step by step (PersistorDatabase::holdWrites).
using StepRunner = std::function<bool(const std::function<bool()> &step)>;

// Brings the persistor's full-text entries up to date from its table, as Persistor::syncFtsTable
// does, in a few set-based statements when every indexed field is a text column of the table
// (else through syncFtsTable): entries of rows that are gone or whose text changed are written
// anew, rows without one get one, current entries stay as they are. For after writes made with
// the index detached. False without an index or when a statement failed (nothing is changed then).
bool refreshFtsEntries(Persistor *persistor);
// The same in slices of about sliceRows rows of the table in the order of its integer key, each
// slice a transaction of its own run through runStep; a key of another type is one slice. A slice
// that fails ends the pass (the slices before it stay done).
bool refreshFtsEntries(Persistor *persistor, int sliceRows, const StepRunner &runStep);

} // namespace dwel::persistor
