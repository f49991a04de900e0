#pragma once

#include <QLoggingCategory>

namespace dwel::persistor {

// "dwel.persistor": SQL text at debug level, warnings and errors of every persistence operation;
// all levels enabled.
Q_DECLARE_LOGGING_CATEGORY(LC)
// "dwel.persistor.bind": one debug line per bound value, naming its type and length, never the
// value itself. Logs from info level up unless debug is switched on by a logging rule.
Q_DECLARE_LOGGING_CATEGORY(LC_BIND)
// "dwel.persistor.DbPageModel": the paged window's changes at debug level; all levels enabled.
Q_DECLARE_LOGGING_CATEGORY(LC_PAGE)

} // namespace dwel::persistor
