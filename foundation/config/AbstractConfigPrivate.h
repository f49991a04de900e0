#pragma once

#include <QString>
#include <QVariant>

namespace dwel::config {

class Config;

// Storage behind a file-backed Config. The owner forwards its calls here;
// change() holds the change detection the file back-ends share.
class AbstractConfigPrivate
{
public:
    explicit AbstractConfigPrivate(Config *owner);
    virtual ~AbstractConfigPrivate();

    virtual QVariant value(const QString &key, const QVariant &defaultValue) const = 0;
    // Stores value under key; false when key cannot address a value.
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual void sync() = 0;

    // Stores value unless key already holds an equal one, and then announces it
    // through the owner's valueChanged().
    void change(const QString &key, const QVariant &value);

private:
    Config *const m_owner;
};

} // namespace dwel::config
