#pragma once

#include "foundation/config/Config.h"

#include <QList>
#include <QStringList>

namespace dwel::config {

// Reads through several configurations in turn. value() returns the first
// valid value among the back-ends, in the order they were added; setValue()
// goes to the first back-end only, and sync() to all of them. Every
// back-end's valueChanged() is re-emitted as the composite's own.
//
// Back-ends added as children are destroyed with the composite; one destroyed
// earlier drops out of the list.
class ComplexConfig : public Config
{
    Q_OBJECT
public:
    explicit ComplexConfig(QObject *parent = nullptr);
    // Takes config as a child and adds it.
    explicit ComplexConfig(Config *config, QObject *parent = nullptr);

    // A composite over one back-end chosen by the path's suffix (".ini" and
    // ".conf": IniConfig, ".json": JsonConfig, case-sensitive; an empty path:
    // NativeConfig), or null, creating nothing, for any other path.
    static ComplexConfig *create(const QString &path, QObject *parent = nullptr);
    // A composite over one back-end per path, in order, by the same rule;
    // paths with another suffix are skipped.
    static ComplexConfig *create(const QStringList &paths, QObject *parent = nullptr);

    // Appends config unless it is null or already in the list.
    void add(Config *config);

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override;

public slots:
    void setValue(const QString &key, const QVariant &value) override;
    void sync() override;

private:
    // The back-end for path as a child of this composite, or null.
    Config *createBackend(const QString &path);

    QList<Config *> m_configs;
};

} // namespace dwel::config
