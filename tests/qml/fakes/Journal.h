#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The record of every call the fakes and the test host received, in order: one entry
// {"target", "name", "arguments"} per call. Tests read it as the singleton Journal of the module
// vorlane.test. It is emptied before each test file and by Rig.reset().
class Journal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    using QObject::QObject;

    QVariantList entries() const { return m_entries; }

    Q_INVOKABLE void record(const QString &target, const QString &name,
                            const QVariantList &arguments = {});
    // Calls of target, of one name when name is given.
    Q_INVOKABLE int count(const QString &target, const QString &name = QString()) const;
    // The latest such call, an empty object when there is none.
    Q_INVOKABLE QVariantMap last(const QString &target, const QString &name = QString()) const;
    // The names of target's calls in order ("target.name" for every call when target is empty).
    Q_INVOKABLE QStringList names(const QString &target = QString()) const;
    Q_INVOKABLE void clear();

signals:
    void entriesChanged();

private:
    static bool matches(const QVariantMap &entry, const QString &target, const QString &name);

    QVariantList m_entries;
};
