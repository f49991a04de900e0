#pragma once

#include <QList>
#include <QString>

#include <memory>

class DatabaseManager;

namespace vorlane {

// The PINs of the main device's chats, brought into the stored PIN form (PinHash) while the
// import goes on: each derivation takes tens of milliseconds, so they run on idle-priority
// threads meanwhile. A stage writes its contacts and groups without the PIN and hands each PIN in
// with the record's id; finish() collects the derivations and writes the PIN form into those
// records. The PIN itself is never stored. Used on the import's thread.
class ImportPins
{
public:
    ImportPins() = default;
    // Derivations not begun are dropped; running ones end on their own, their result unused.
    ~ImportPins();

    ImportPins(const ImportPins &) = delete;
    ImportPins &operator=(const ImportPins &) = delete;

    void addContactPin(qint64 contactId, const QString &pin);
    void addGroupPin(qint64 groupId, const QString &pin);
    // False when a PIN could not be derived or its record not written.
    bool finish(DatabaseManager *db);

private:
    struct Derivation;
    struct Pending
    {
        qint64 id = 0;
        bool contact = false;
        std::shared_ptr<Derivation> derivation;
    };

    void add(qint64 id, bool contact, const QString &pin);

    QList<Pending> m_pending;
};

} // namespace vorlane
