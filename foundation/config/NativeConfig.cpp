#include "foundation/config/NativeConfig.h"

#include "foundation/config/SettingsStore.h"

namespace dwel::config {

Q_LOGGING_CATEGORY(lcNativeConfig, "dwel.config.NativeConfig")

NativeConfig::NativeConfig(QObject *parent) : Config(parent), m_settings(new QSettings(this))
{
    warnIfUnreadable(*m_settings, lcNativeConfig(), "NativeConfig");
}

// Syncing here, rather than leaving it to the settings object's destructor,
// lets a failed write be logged.
NativeConfig::~NativeConfig()
{
    sync();
}

QVariant NativeConfig::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(settingsKey(key), defaultValue);
}

void NativeConfig::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(settingsKey(key), value);
    emit valueChanged(key, value);
}

void NativeConfig::sync()
{
    m_settings->sync();
    warnIfUnwritten(*m_settings, lcNativeConfig());
}

} // namespace dwel::config
