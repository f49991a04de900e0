#pragma once

#include "Journal.h"

#include "app/settings/AppSettings.h"
#include "foundation/config/Config.h"

#include <QPointer>
#include <QVariantMap>

// The settings of the Quick tests keep their values in memory; every write is journalled under
// "settings" as setValue(key, value).
class MemoryConfig : public dwel::config::Config
{
    Q_OBJECT

public:
    explicit MemoryConfig(Journal *journal, QObject *parent = nullptr)
        : Config(parent), m_journal(journal)
    { }

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override
    {
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value) override;
    // Forgets every value: each property reads its default again.
    void clear();

private:
    QPointer<Journal> m_journal;
    QVariantMap m_values;
};

// The AppSettings singleton of the Quick tests: the real settings class, so every property,
// key and default is the program's, over a configuration in memory. reset() returns to the
// defaults between tests.
class FakeSettings : public AppSettings
{
    Q_OBJECT

public:
    explicit FakeSettings(MemoryConfig *config) : AppSettings(config), m_config(config) { }

    Q_INVOKABLE void reset() { m_config->clear(); }

private:
    MemoryConfig *m_config;
};
