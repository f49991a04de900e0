/*
 * Maps dotted keys to QSettings keys, alike for reading and writing, and checks the store after
 * opening and after each sync.
 */
#include "foundation/config/IniConfigPrivate.h"

#include "foundation/config/IniConfig.h"
#include "foundation/config/SettingsStore.h"

namespace dwel::config {

Q_LOGGING_CATEGORY(lcIniConfig, "dwel.config.IniConfig")

IniConfigPrivate::IniConfigPrivate(IniConfig *owner, const QString &path)
    : AbstractConfigPrivate(owner),
      m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    warnIfUnreadable(*m_settings, lcIniConfig(), "IniConfig");
}

QVariant IniConfigPrivate::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(settingsKey(key), defaultValue);
}

bool IniConfigPrivate::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(settingsKey(key), value);
    // Every key is accepted, so change() announces each differing value.
    return true;
}

void IniConfigPrivate::sync()
{
    m_settings->sync();
    // Checked after sync(), since that call is what attempts the write and updates the status.
    warnIfUnwritten(*m_settings, lcIniConfig());
}

} // namespace dwel::config
