/*
 * Batches writes: a change queues one call to writeChanges(), and further changes before it runs
 * join the same write.
 */
#include "foundation/config/JsonConfig.h"

#include "foundation/config/JsonConfigPrivate.h"

namespace dwel::config {

JsonConfig::JsonConfig(const QString &path, QObject *parent)
    : Config(parent), m_d(std::make_unique<JsonConfigPrivate>(this, path))
{ }

JsonConfig::~JsonConfig()
{
    m_d->sync();
}

QVariant JsonConfig::value(const QString &key, const QVariant &defaultValue) const
{
    return m_d->value(key, defaultValue);
}

void JsonConfig::setValue(const QString &key, const QVariant &value)
{
    m_d->change(key, value);
    // Three changes in one turn queue a single call, because the flag stays set until that call
    // runs.
    if (m_d->hasUnwrittenChanges() && !m_writeQueued) {
        m_writeQueued = true;
        QMetaObject::invokeMethod(this, &JsonConfig::writeChanges, Qt::QueuedConnection);
    }
}

void JsonConfig::sync()
{
    m_d->sync();
}

void JsonConfig::writeChanges()
{
    m_writeQueued = false;
    // An explicit sync() may already have written the changes, leaving nothing to do.
    if (m_d->hasUnwrittenChanges())
        m_d->sync();
}

} // namespace dwel::config
