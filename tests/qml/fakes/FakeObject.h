#pragma once

#include "Journal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Base of the fakes: every call a fake receives goes to the journal under the fake's target
// name ("messages", "contacts", "app" ...). A fake's properties are plain members a test sets;
// a fake method answers what its property of the same purpose holds.
class FakeObject : public QObject
{
    Q_OBJECT

public:
    FakeObject(const QString &target, Journal *journal, QObject *parent = nullptr)
        : QObject(parent), m_target(target), m_journal(journal)
    { }

    // Remembers the writable properties of this fake and of the fakes below it as their
    // defaults; restoreDefaults() writes them back, so one test's settings do not reach the next.
    void keepDefaults();
    void restoreDefaults();

protected:
    void journal(const char *name, const QVariantList &arguments = {}) const
    {
        if (m_journal)
            m_journal->record(m_target, QString::fromLatin1(name), arguments);
    }

private:
    QString m_target;
    QPointer<Journal> m_journal;
    QHash<QByteArray, QVariant> m_defaults;
};
