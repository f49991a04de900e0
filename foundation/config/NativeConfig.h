#pragma once

#include "foundation/config/Config.h"

class QSettings;

namespace dwel::config {

// Configuration in the platform's settings store for the application's
// organization and application names (user scope). A key's last "." selects
// the group: "group.key" is key "key" in group "group".
//
// setValue() writes and emits valueChanged() on every call, changed or not.
// Persistence is left to QSettings, which also writes on destruction.
class NativeConfig : public Config
{
    Q_OBJECT
public:
    explicit NativeConfig(QObject *parent = nullptr);
    ~NativeConfig() override;

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override;

public slots:
    void setValue(const QString &key, const QVariant &value) override;
    void sync() override;

private:
    QSettings *const m_settings;
};

} // namespace dwel::config
