#pragma once

#include "foundation/config/AbstractConfigPrivate.h"

#include <QSettings>

#include <memory>

namespace dwel::config {

class IniConfig;

// The QSettings object behind an IniConfig, with keys mapped to groups.
class IniConfigPrivate : public AbstractConfigPrivate
{
public:
    IniConfigPrivate(IniConfig *owner, const QString &path);

    QVariant value(const QString &key, const QVariant &defaultValue) const override;
    bool setValue(const QString &key, const QVariant &value) override;
    void sync() override;

private:
    const std::unique_ptr<QSettings> m_settings;
};

} // namespace dwel::config
