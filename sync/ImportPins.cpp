#include "sync/ImportPins.h"

#include "crypto/engine/PinHash.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "sync/MainDeviceImport.h"
#include "sync/SyncLogging.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

ImportPins::ImportPins()
{
    // The import's own thread keeps one core. The derivations take what the import leaves idle
    // (while its records are written, mostly): beside the message loop they slowed it.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    m_pool.setThreadPriority(QThread::IdlePriority);
}

ImportPins::~ImportPins()
{
    m_pool.waitForDone();
}

void ImportPins::addContactPin(qint64 contactId, const QString &pin)
{
    add(contactId, true, pin);
}

void ImportPins::addGroupPin(qint64 groupId, const QString &pin)
{
    add(groupId, false, pin);
}

void ImportPins::add(qint64 id, bool contact, const QString &pin)
{
    if (!pin.isEmpty())
        m_pending.append(
            {id, contact, QtConcurrent::run(&m_pool, [pin] { return PinHash::make(pin); })});
}

bool ImportPins::finish(DatabaseManager *db)
{
    // The derivations end before the writes are held.
    QList<QString> stored;
    for (Pending &pending : m_pending)
        stored.append(pending.stored.result());
    const WriteHold hold(db);
    dwel::persistor::PersistableObjectPtrVector contacts;
    dwel::persistor::PersistableObjectPtrVector groups;
    bool ok = true;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const Pending &pending = m_pending.at(i);
        const auto &persistor = pending.contact ? db->wcontacts() : db->wgroups();
        const auto record = persistor->loadById(pending.id);
        if (stored.at(i).isEmpty() || !record) {
            ok = false;
            continue;
        }
        if (pending.contact) {
            QProtobufPersistObject::cast<Proto::Contact>(record)->setPinPass(stored.at(i));
            contacts.append(record);
        } else {
            QProtobufPersistObject::cast<Proto::Group>(record)->setPinPass(stored.at(i));
            groups.append(record);
        }
    }
    m_pending.clear();
    ok = (contacts.isEmpty() || db->wcontacts()->persist(contacts, -1)) && ok;
    ok = (groups.isEmpty() || db->wgroups()->persist(groups, -1)) && ok;
    if (!ok)
        qCWarning(lcSync) << "finish"
                          << "a PIN of the import could not be stored";
    return ok;
}

} // namespace vorlane
