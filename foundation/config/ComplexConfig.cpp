/*
 * Chains back-ends so that earlier ones override later ones on reading, while writes go to the
 * front of the chain. The create() functions pick back-ends by path and pass them through add(),
 * which also wires their signals and their removal on destruction. The order of the list is
 * therefore the order of priority.
 */
#include "foundation/config/ComplexConfig.h"

#include "foundation/config/IniConfig.h"
#include "foundation/config/JsonConfig.h"
#include "foundation/config/NativeConfig.h"

namespace dwel::config {

namespace {

enum class Backend { None, Native, Ini, Json };

// Suffixes are compared as they stand: "app.conf" gives Ini, while "app.JSON" gives None.
Backend backendFor(const QString &path)
{
    if (path.isEmpty())
        return Backend::Native;
    if (path.endsWith(QLatin1String(".ini")) || path.endsWith(QLatin1String(".conf")))
        return Backend::Ini;
    if (path.endsWith(QLatin1String(".json")))
        return Backend::Json;
    return Backend::None;
}

} // namespace

ComplexConfig::ComplexConfig(QObject *parent) : Config(parent) { }

ComplexConfig::ComplexConfig(Config *config, QObject *parent) : Config(parent)
{
    if (config)
        config->setParent(this);
    // add() ignores null, so a null config leaves an empty composite.
    add(config);
}

ComplexConfig *ComplexConfig::create(const QString &path, QObject *parent)
{
    // The path is checked before anything is allocated, so the refusal leaves no object to delete.
    if (backendFor(path) == Backend::None)
        return nullptr;
    auto *composite = new ComplexConfig(parent);
    composite->add(composite->createBackend(path));
    return composite;
}

ComplexConfig *ComplexConfig::create(const QStringList &paths, QObject *parent)
{
    auto *composite = new ComplexConfig(parent);
    // For "user.json" then "defaults.ini", a read falls back to the second, while a write reaches
    // only the first. An unsupported path yields null, which add() skips.
    for (const QString &path : paths)
        composite->add(composite->createBackend(path));
    return composite;
}

Config *ComplexConfig::createBackend(const QString &path)
{
    switch (backendFor(path)) {
    case Backend::Native:
        return new NativeConfig(this);
    case Backend::Ini:
        return new IniConfig(path, this);
    case Backend::Json:
        return new JsonConfig(path, this);
    case Backend::None:
        break;
    }
    return nullptr;
}

void ComplexConfig::add(Config *config)
{
    // The duplicate check also keeps a back-end from being connected twice, which would repeat
    // each change signal.
    if (!config || m_configs.contains(config))
        return;
    m_configs.append(config);
    connect(config, &Config::valueChanged, this, &Config::valueChanged);
    // A back-end owned elsewhere may go first; never keep a dangling pointer.
    connect(config, &QObject::destroyed, this, [this, config] { m_configs.removeOne(config); });
}

QVariant ComplexConfig::value(const QString &key, const QVariant &defaultValue) const
{
    for (const Config *config : m_configs) {
        // Asking with an invalid default tells a missing key from a stored value; passing
        // defaultValue here would let the first back-end answer for all the others.
        const QVariant found = config->value(key, QVariant());
        if (found.isValid())
            return found;
    }
    return defaultValue;
}

void ComplexConfig::setValue(const QString &key, const QVariant &value)
{
    // With no back-end the value is dropped and no signal follows.
    if (!m_configs.isEmpty())
        m_configs.first()->setValue(key, value);
}

void ComplexConfig::sync()
{
    for (Config *config : m_configs)
        config->sync();
}

} // namespace dwel::config
