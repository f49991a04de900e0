#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>

class DatabaseManager;

namespace vorlane {

// The PINs of the main device's chats, brought into the stored PIN form (PinHash) while the
// import goes on: each derivation takes tens of milliseconds, so they run on threads of their
// own. A stage writes its contacts and groups without the PIN and hands each PIN in with the
// record's id; finish() waits for the derivations and writes the PIN form into those records.
// The PIN itself is never stored. Used on the import's thread; the destructor waits.
class ImportPins
{
public:
    ImportPins();
    ~ImportPins();

    ImportPins(const ImportPins &) = delete;
    ImportPins &operator=(const ImportPins &) = delete;

    void addContactPin(qint64 contactId, const QString &pin);
    void addGroupPin(qint64 groupId, const QString &pin);
    // False when a PIN could not be derived or its record not written.
    bool finish(DatabaseManager *db);

private:
    struct Pending
    {
        qint64 id = 0;
        bool contact = false;
        QFuture<QString> stored;
    };

    void add(qint64 id, bool contact, const QString &pin);

    QThreadPool m_pool;
    QList<Pending> m_pending;
};

} // namespace vorlane
