/*
 * Keeps the unsent composer content as one JSON object in memory and mirrors it into the chat
 * record. initialize() loads that object and makes the connections; from then on a setter that
 * changes something emits its signal, the signal marks the draft updated, and that mark starts the
 * timer whose timeout calls save(). save() writes the record or, when the content has become
 * empty, hands over to reset(), and both finish in store(), which stops the timer. Peer and
 * database must be set before initialize(), as getChat() finds no record without them.
 */
#include "messenger/messages/MessageDraft.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessageDraft, "messagedraft")

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

MessageDraft::MessageDraft(QObject *parent) : QObject(parent)
{
    m_saveTimer.setInterval(kSaveDelayMs);
}

void MessageDraft::setPeer(Peer *peer)
{
    m_peer = peer;
    emit peerChanged(peer);
}

void MessageDraft::setDatabase(DatabaseManager *database)
{
    m_database = database;
    emit databaseChanged(database);
}

QString MessageDraft::stringValue(const char *key) const
{
    return m_draft.value(QLatin1String(key)).toString();
}

// A missing key reads as an empty string, so setting an empty value on a field that was never
// filled changes nothing and emits nothing.
void MessageDraft::setString(const char *key, const QString &value,
                             void (MessageDraft::*changed)(const QString &))
{
    if (stringValue(key) == value)
        return;
    // Inserted before the signal, so a listener that reads the property back gets the new value.
    m_draft.insert(QLatin1String(key), value);
    emit(this->*changed)(value);
}

void MessageDraft::setText(const QString &text)
{
    setString("text", text, &MessageDraft::textChanged);
}

void MessageDraft::setAttachment(const QString &attachment)
{
    setString("attachment", attachment, &MessageDraft::attachmentChanged);
}

void MessageDraft::setReply(const QString &reply)
{
    setString("reply", reply, &MessageDraft::replyChanged);
}

void MessageDraft::setEdit(const QString &edit)
{
    setString("edit", edit, &MessageDraft::editChanged);
}

void MessageDraft::setEditedText(const QString &editedText)
{
    setString("editedText", editedText, &MessageDraft::editedTextChanged);
}

QStringList MessageDraft::forward() const
{
    QStringList ids;
    const QJsonArray array = m_draft.value(QStringLiteral("forward")).toArray();
    for (const QJsonValue &value : array)
        ids.append(value.toString());
    return ids;
}

void MessageDraft::setForward(const QStringList &forward)
{
    if (this->forward() == forward)
        return;
    m_draft.insert(QStringLiteral("forward"), QJsonArray::fromStringList(forward));
    emit forwardChanged(forward);
}

bool MessageDraft::updated() const
{
    return m_draft.value(QStringLiteral("updated")).toBool();
}

// Emits even when the value stays the same, because each further change has to restart the save
// timer through updatedChanged(true). The flag lives in m_draft and is written into the stored
// JSON with the rest.
void MessageDraft::setUpdated(bool updated)
{
    m_draft.insert(QStringLiteral("updated"), updated);
    emit updatedChanged(updated);
}

bool MessageDraft::empty() const
{
    return text().isEmpty() && attachment().isEmpty() && reply().isEmpty() && edit().isEmpty()
        && forward().isEmpty();
}

QSharedPointer<Proto::Chat> MessageDraft::getChat() const
{
    if (!m_database || !m_peer)
        return nullptr;
    const QString field = m_peer->type() == PeerData::PeerTypeGroup
        ? QStringLiteral("groupUuid")
        : QStringLiteral("contactPkHash");
    return QProtobufPersistObject::cast<Proto::Chat>(
        m_database->wchats()->loadByUnique(field, m_peer->peerId()));
}

// Needs m_database; initialize() calls it only after getChat() has returned a record, which it
// does not do without a database.
bool MessageDraft::messageExists(const QString &id) const
{
    return !m_database->messages()->loadById(id.toLongLong()).isNull();
}

void MessageDraft::initialize()
{
    const auto chat = getChat();
    if (!chat)
        return;
    m_hasDraft = chat->hasDraft();
    // Assigned as a whole, past the setters, so loading emits no change signals and does not mark
    // the draft updated. Text that is not a JSON object gives an empty draft.
    m_draft = QJsonDocument::fromJson(chat->draft().toUtf8()).object();
    // A reply or edit whose message has gone since the draft was stored is dropped, while the text
    // stays.
    for (const char *key : {"reply", "edit"}) {
        const QString id = stringValue(key);
        if (!id.isEmpty() && !messageExists(id))
            m_draft.remove(QLatin1String(key));
    }
    // A second call only reloads the draft; connecting again would run each slot twice per signal.
    if (m_connected)
        return;
    m_connected = true;
    connect(m_database->messages().data(), &dwel::persistor::Persistor::removed, this,
            &MessageDraft::onMessagesRemoved);
    // start() on a running timer begins the interval anew: changes at 0 s and 7 s lead to one save
    // at 17 s. The false that save() sets leaves the timer alone.
    connect(this, &MessageDraft::updatedChanged, this, [this](bool updated) {
        if (updated)
            m_saveTimer.start();
    });
    connect(&m_saveTimer, &QTimer::timeout, this, &MessageDraft::save);
    const auto markUpdated = [this] {
        setUpdated(true);
    };
    connect(this, &MessageDraft::textChanged, this, markUpdated);
    connect(this, &MessageDraft::attachmentChanged, this, markUpdated);
    connect(this, &MessageDraft::forwardChanged, this, markUpdated);
    connect(this, &MessageDraft::replyChanged, this, markUpdated);
    connect(this, &MessageDraft::editChanged, this, markUpdated);
    connect(this, &MessageDraft::editedTextChanged, this, markUpdated);
}

// Goes through the setters, unlike the clean-up in initialize(), so listeners hear of the change
// and it is scheduled for saving.
void MessageDraft::onMessagesRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids)
{
    for (const QVariant &id : ids) {
        const QString removed = id.toString();
        if (!reply().isEmpty() && removed == reply())
            setReply(QString());
        if (!edit().isEmpty() && removed == edit())
            setEdit(QString());
    }
}

void MessageDraft::save()
{
    if (!m_database || !m_peer)
        return;
    // An emptied draft that the record still holds has to be erased there; one that was never
    // stored needs no write.
    if (empty() && m_hasDraft) {
        reset();
        return;
    }
    if (empty() || !updated())
        return;
    const auto chat = getChat();
    if (!chat)
        return;
    qCDebug(lcMessageDraft) << "save" << chat->chatId();
    // Cleared before the JSON is made, so the stored draft carries false; cleared later, it would
    // be loaded again as updated.
    setUpdated(false);
    Proto::Chat saved = *chat;
    saved.setDraft(QString::fromUtf8(QJsonDocument(m_draft).toJson(QJsonDocument::Indented)));
    saved.setLmTime(QDateTime::currentMSecsSinceEpoch());
    saved.setDraftText(editedText().isEmpty() ? text() : editedText());
    saved.setHasDraft(true);
    m_hasDraft = true;
    store(saved);
}

void MessageDraft::reset()
{
    if (!m_database || !m_peer)
        return;
    const auto chat = getChat();
    if (!chat)
        return;
    qCDebug(lcMessageDraft) << "reset" << chat->chatId();
    Proto::Chat cleared = *chat;
    cleared.setDraft(QString());
    // save() moved the chat's time to now; without the draft it goes back to the time of the last
    // message, or stays as it is when that message cannot be loaded.
    const auto last = QProtobufPersistObject::cast<Proto::Message>(
        m_database->messages()->loadById(chat->lmMessageId()));
    if (last)
        cleared.setLmTime(last->time());
    cleared.setHasDraft(false);
    m_hasDraft = false;
    // Emptied without signals, so no updated mark restarts the timer for a draft that has just
    // been erased.
    m_draft = QJsonObject();
    store(cleared);
}

void MessageDraft::store(const Proto::Chat &chat)
{
    m_database->wchats()->persist({QProtobufPersistObject::create(chat)}, -1);
    // A QTimer repeats by default, so the write ends it here; the next change starts it again.
    m_saveTimer.stop();
}

} // namespace vorlane
