#pragma once

#include <QLoggingCategory>
#include <QSettings>
#include <QString>

// Helpers shared by the QSettings-backed configurations.
namespace dwel::config {

// Maps a dotted key onto a QSettings key: the last "." becomes "/", so
// "a.b.c" is key "c" in group "a.b"; a key without a dot is unchanged.
QString settingsKey(const QString &key);

// Logs a warning, starting with function, when settings could not read or
// parse its file. A missing file is no error.
void warnIfUnreadable(const QSettings &settings, const QLoggingCategory &category,
                      const char *function);

// Logs a warning when the last sync of settings could not write its file.
void warnIfUnwritten(const QSettings &settings, const QLoggingCategory &category);

} // namespace dwel::config
