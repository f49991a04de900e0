/*
 * Hands out shared objects by key and counts their holds. m_entries knows every keyed object
 * alive, m_current only those still given out for their key, and m_idle those that are current but
 * unheld. A hold finds or makes the object and takes it off the idle list; the last release puts
 * it back or, if it was retired meanwhile, deletes it. Retiring separates an object from its key
 * while its holders go on using it.
 */
#include "models/InfoCache.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/GroupInfo.h"
#include "models/InfoEnvironment.h"
#include "models/MessageInfo.h"
#include "models/ModelEnvironment.h"
#include "models/UserInfo.h"

#include <QQmlEngine>

namespace {

const QString kUsers = QStringLiteral("users");
const QString kGroups = QStringLiteral("groups");
const QString kQuotes = QStringLiteral("quotes");

// The table name keeps equal keys apart: users/abc and groups/abc are two slots.
QString slotOf(const QString &table, const QString &key)
{
    return table + QLatin1Char('/') + key;
}

} // namespace

InfoCache::InfoCache(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) { }

InfoCache::InfoCache(ModelEnvironment *models, InfoEnvironment *info, QObject *parent)
    : QObject(parent), m_models(models), m_info(info)
{ }

InfoCache::~InfoCache()
{
    // Keyed objects have no parent, so they are deleted here, including retired ones still held.
    // Blank ones are children of the cache and go with it.
    qDeleteAll(m_entries.keys());
}

InfoCache *InfoCache::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // Negative when the program registered no such singleton.
    const int typeId = qmlTypeId("dwel.vorlane", 1, 0, "InfoCache");
    return typeId < 0 ? nullptr : engine->singletonInstance<InfoCache *>(typeId);
}

bool InfoCache::findEnvironment()
{
    // Tried again at each hold until the messenger is found.
    if (!m_models && m_engine) {
        QObject *messenger = ModelEnvironment::messengerObject(m_engine);
        m_models = qobject_cast<ModelEnvironment *>(messenger);
        m_info = qobject_cast<InfoEnvironment *>(messenger);
    }
    return m_models;
}

void InfoCache::checkDatabase()
{
    DatabaseManager *database = m_models ? m_models->modelDatabase() : nullptr;
    // m_database turns null when its database is destroyed, so a new one at the same address still
    // counts as a change.
    if (database == m_database)
        return;
    m_database = database;
    // What was made over another database (or none) stays with its holders only.
    for (InfoObject *object : m_current)
        retire(object);
    // Cleared after the loop, as retire() leaves m_current alone and the iteration is not
    // disturbed.
    m_current.clear();
}

// The caller must take the object out of m_current itself.
void InfoCache::retire(InfoObject *object)
{
    Entry &entry = m_entries[object];
    entry.current = false;
    // Still held objects are only marked, and release() deletes them at the last hold. The entry
    // reference is dead once the entry is removed.
    if (entry.holds == 0) {
        m_idle.removeOne(object);
        m_entries.remove(object);
        object->deleteLater();
    }
}

template<typename T>
T *InfoCache::blank(T *&slot)
{
    if (!slot) {
        // One per type, owned by the cache and absent from m_entries, which is why release()
        // ignores it.
        slot = new T(this);
        if (findEnvironment())
            slot->setEnvironment(m_models, m_info);
    }
    return slot;
}

template<typename T, typename Make>
T *InfoCache::hold(const QString &table, const QString &key, Make make)
{
    findEnvironment();
    // Needs the environment found just above, and must precede the lookup so that no object of an
    // old database is returned.
    checkDatabase();
    const QString slot = slotOf(table, key);
    // The cast holds because each table name is used with one type only.
    auto *object = static_cast<T *>(m_current.value(slot));
    if (!object) {
        // The key is set before the environment, so a group, for example, loads once, when the
        // environment arrives.
        object = make();
        if (m_models)
            object->setEnvironment(m_models, m_info);
        m_current.insert(slot, object);
        m_entries.insert(object, Entry {table, key});
    }
    Entry &entry = m_entries[object];
    // A count of 0 means new or idle; for a new object there is nothing to remove.
    if (entry.holds++ == 0)
        m_idle.removeOne(object);
    return object;
}

UserInfo *InfoCache::holdUser(const QString &pkHash)
{
    if (pkHash.isEmpty())
        return blank(m_blankUser);
    // Both alphabets lead to one key, hence one object per person.
    const QString key = QString::fromLatin1(Utils::normalizeBase64Url(pkHash.toUtf8()));
    return hold<UserInfo>(kUsers, key, [&] {
        auto *info = new UserInfo;
        info->setPkHash(key);
        return info;
    });
}

GroupInfo *InfoCache::holdGroup(const QString &uuid)
{
    if (uuid.isEmpty())
        return blank(m_blankGroup);
    return hold<GroupInfo>(kGroups, uuid, [&] {
        auto *info = new GroupInfo;
        info->setUuid(uuid);
        return info;
    });
}

MessageInfo *InfoCache::holdQuote(const QString &replyMessageId, const QuotedMessage::Reply &reply)
{
    // Text that is no number converts to 0 too, so "", "abc" and "0" all give the blank object.
    if (replyMessageId.toLongLong() == 0)
        return blank(m_blankMessage);
    // The id alone does not name the quote: id 42 in group g from a to b gives 42|g|a|b.
    const QString key
        = QStringList {replyMessageId, reply.groupUuid, Utils::normalizePkHash(reply.senderPkHash),
                       Utils::normalizePkHash(reply.receiverPkHash)}
              .join(QLatin1Char('|'));
    // A message object that found nothing, or lost its message, stays with its holders; the key
    // is looked up again.
    auto *current = static_cast<MessageInfo *>(m_current.value(slotOf(kQuotes, key)));
    if (current && current->messageId().isEmpty()) {
        // Out of m_current first, so the hold below misses and makes a new object.
        m_current.remove(slotOf(kQuotes, key));
        retire(current);
    }
    return hold<MessageInfo>(kQuotes, key, [&] {
        auto *info = new MessageInfo;
        info->setQuotingReply(reply);
        info->setMessageId(replyMessageId);
        return info;
    });
}

void InfoCache::release(InfoObject *object)
{
    // Null, blank and already deleted objects have no entry; one with no holds left is ignored as
    // well.
    const auto found = m_entries.find(object);
    if (found == m_entries.end() || found->holds == 0)
        return;
    if (--found->holds > 0)
        return;
    // Later: the release may come from inside a signal of the object.
    if (!found->current) {
        m_entries.erase(found);
        object->deleteLater();
        return;
    }
    // Appending keeps the longest unheld object at the front, where trimIdle() takes from.
    m_idle.append(object);
    trimIdle();
}

void InfoCache::trimIdle()
{
    // With 64 idle objects, the next one to become idle pushes out the oldest.
    while (m_idle.size() > kIdleKept) {
        InfoObject *oldest = m_idle.takeFirst();
        const Entry entry = m_entries.take(oldest);
        // An idle object is still current, so this slot is its own and not that of a successor.
        m_current.remove(slotOf(entry.table, entry.key));
        oldest->deleteLater();
    }
}
