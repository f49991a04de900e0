/*
 * Forwards each call to the private object, sending writes through change() so that an equal value
 * is neither stored nor announced.
 */
#include "foundation/config/IniConfig.h"

#include "foundation/config/IniConfigPrivate.h"

namespace dwel::config {

IniConfig::IniConfig(const QString &path, QObject *parent)
    : Config(parent), m_d(std::make_unique<IniConfigPrivate>(this, path))
{ }

IniConfig::~IniConfig()
{
    // Flushes while the private object still exists, so a failed write passes through its check.
    m_d->sync();
}

QVariant IniConfig::value(const QString &key, const QVariant &defaultValue) const
{
    return m_d->value(key, defaultValue);
}

void IniConfig::setValue(const QString &key, const QVariant &value)
{
    m_d->change(key, value);
}

void IniConfig::sync()
{
    m_d->sync();
}

} // namespace dwel::config
