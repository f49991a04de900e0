#pragma once

namespace dwel::persistor {

// Registers the library's types under their names for queued connections and QML; runs once,
// from the first connection or persistor that is made.
void registerPersistorTypes();

} // namespace dwel::persistor
