#include "foundation/config/SettingsStore.h"

namespace dwel::config {

QString settingsKey(const QString &key)
{
    QString mapped = key;
    const qsizetype dot = mapped.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        mapped[dot] = QLatin1Char('/');
    return mapped;
}

void warnIfUnreadable(const QSettings &settings, const QLoggingCategory &category,
                      const char *function)
{
    if (settings.status() != QSettings::NoError)
        qCWarning(category).nospace() << function << ": cannot read " << settings.fileName() << " ("
                                      << settings.status() << ")";
}

// A format error is reported again by every sync (QSettings re-reads the
// file); only an access error means the write failed.
void warnIfUnwritten(const QSettings &settings, const QLoggingCategory &category)
{
    if (settings.status() == QSettings::AccessError)
        qCWarning(category).nospace() << "sync: cannot write " << settings.fileName();
}

} // namespace dwel::config
