#pragma once

#include "foundation/config/Config.h"

#include <memory>

namespace dwel::config {

class IniConfigPrivate;

// Configuration in an INI file read and written through QSettings. A key's
// last "." selects the group: "group.key" is key "key" in [group].
//
// setValue() stores and emits valueChanged() only when the value differs from
// the stored one. QSettings writes the file atomically on sync() and on
// destruction, and only when something changed.
class IniConfig : public Config
{
    Q_OBJECT
public:
    explicit IniConfig(const QString &path, QObject *parent = nullptr);
    ~IniConfig() override;

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override;

public slots:
    void setValue(const QString &key, const QVariant &value) override;
    void sync() override;

private:
    const std::unique_ptr<IniConfigPrivate> m_d;
};

} // namespace dwel::config
