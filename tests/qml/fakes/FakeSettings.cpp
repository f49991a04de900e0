/*
 * Journals each write, even one that changes nothing, but such a write emits no valueChanged.
 */
#include "FakeSettings.h"

void MemoryConfig::setValue(const QString &key, const QVariant &value)
{
    if (m_journal)
        m_journal->record(QStringLiteral("settings"), QStringLiteral("setValue"), {key, value});
    if (m_values.value(key) == value && m_values.contains(key))
        return;
    m_values.insert(key, value);
    emit valueChanged(key, value);
}

void MemoryConfig::clear()
{
    const QStringList keys = m_values.keys();
    // Emptied before the signals, so a listener that reads back gets defaults.
    m_values.clear();
    for (const QString &key : keys)
        emit valueChanged(key, QVariant());
}
