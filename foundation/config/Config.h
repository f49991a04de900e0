#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace dwel::config {

// A key/value configuration store addressed by dotted keys ("group.key").
//
// Back-ends announce what setValue() stores through valueChanged(), emitted
// synchronously from inside setValue() once the new value can be read. Each
// object is used from the thread that owns it; nothing here locks.
class Config : public QObject
{
    Q_OBJECT
public:
    explicit Config(QObject *parent = nullptr);

    // The stored value of key, or defaultValue when there is none.
    virtual QVariant value(const QString &key, const QVariant &defaultValue = {}) const = 0;

public slots:
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    // Writes pending changes to the back-end's storage; the base has none.
    virtual void sync();

signals:
    void valueChanged(const QString &key, const QVariant &value);
};

} // namespace dwel::config
