/*
 * Defines the three logging categories and the lowest level each prints by default.
 */
#include "persistor/PersistorLogging.h"

namespace dwel::persistor {

Q_LOGGING_CATEGORY(LC, "dwel.persistor", QtDebugMsg)
Q_LOGGING_CATEGORY(LC_BIND, "dwel.persistor.bind", QtInfoMsg)
Q_LOGGING_CATEGORY(LC_PAGE, "dwel.persistor.DbPageModel", QtDebugMsg)

} // namespace dwel::persistor
