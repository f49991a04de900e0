#pragma once

#include "foundation/config/Config.h"

// A configuration of some megabytes whose every entry derives from one tag,
// so a reader can tell a complete file from a damaged one (json_oracle.py
// "bulk" checks it the same way).
namespace BulkConfig {

constexpr int Count = 64;
constexpr int EntrySize = 128 * 1024;

inline QString entry(const QString &tag, int index)
{
    const QString unit = tag + QLatin1Char(':') + QString::number(index) + QLatin1Char(';');
    return unit.repeated(EntrySize / unit.size() + 1).left(EntrySize);
}

inline void fill(dwel::config::Config &config, const QString &tag)
{
    config.setValue(QStringLiteral("bulk.tag"), tag);
    config.setValue(QStringLiteral("bulk.count"), Count);
    for (int i = 0; i < Count; ++i)
        config.setValue(QStringLiteral("bulk.entries.e%1").arg(i, 2, 10, QLatin1Char('0')),
                        entry(tag, i));
}

} // namespace BulkConfig
