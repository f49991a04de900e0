#include "persistor/PersistorLogging.h"

namespace dwel::persistor {

Q_LOGGING_CATEGORY(LC, "dwel.persistor", QtDebugMsg)
Q_LOGGING_CATEGORY(LC_BIND, "dwel.persistor.bind", QtInfoMsg)

} // namespace dwel::persistor
