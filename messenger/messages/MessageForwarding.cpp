/*
 * Holds the selection for forwarding and builds the texts shown for it. selectMessages() sorts the
 * ids and sets them; messageIdsChanged then makes loadMessageObjects() read the records within the
 * same call, and setMessageObjects() publishes them with their count. selectReceivers() adds the
 * peers. senderInfoString() and messageText() start from the loaded records, so they are empty
 * while none are held, and reset() clears the stored selection through the setters.
 */
#include "messenger/messages/MessageForwarding.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QSet>

#include <algorithm>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// qtTrId() gives back the id itself when no translation is found for it; the English text then
// takes its place.
QString forwardText(const char *id, const char *english)
{
    const QString text = qtTrId(id);
    return text == QLatin1String(id) ? QString::fromUtf8(english) : text;
}

// The text id of a message kind's short label, as the interface looks it up.
QString forwardKindLabelId(const Proto::Message &message)
{
    static const QList<std::pair<const char *, const char *>> labels = {
        {"image", "ReplyView.Photo"},         {"document", "ReplyView.Document"},
        {"video", "ReplyView.Video"},         {"contact", "ReplyView.Contact"},
        {"audio", "ReplyView.Audio"},         {"location", "ReplyView.Location"},
        {"voice", "ReplyView.VoiceMessage"},  {"conference", "CallType.ConferenceEnded"},
        {"unknown", "ReplyView.Unsupported"},
    };
    const QString type = message.messageType();
    for (const auto &[kind, id] : labels) {
        if (type == QLatin1String(kind))
            return QString::fromLatin1(id);
    }
    // Kinds outside the table, "text" among them, have no label id.
    return {};
}

} // namespace

MessageForwarding::MessageForwarding(DatabaseManager *db, QObject *parent)
    : QObject(parent), m_db(db)
{
    // First of all listeners: the records are there before anyone else hears of the ids.
    connect(this, &MessageForwarding::messageIdsChanged, this, [this](const QStringList &ids) {
        // An empty list loads nothing and leaves the records as they are, so reset() has to clear
        // them itself.
        if (!ids.isEmpty())
            loadMessageObjects(ids);
    });
}

void MessageForwarding::setMessageIds(const QStringList &messageIds)
{
    if (m_messageIds == messageIds)
        return;
    m_messageIds = messageIds;
    emit messageIdsChanged(m_messageIds);
}

void MessageForwarding::setMessageObjects(const ObjectList &messageObjects)
{
    // Records compare by identity: a reloaded record is a change.
    const bool same = m_messageObjects.size() == messageObjects.size()
        && std::equal(m_messageObjects.cbegin(), m_messageObjects.cend(), messageObjects.cbegin(),
                      [](const auto &a, const auto &b) { return a.data() == b.data(); });
    if (same)
        return;
    m_messageObjects = messageObjects;
    emit messageObjectsChanged(m_messageObjects);
    // Sent with each new list, even when the number of records is the same as before.
    emit messagesCountChanged(messagesCount());
}

void MessageForwarding::setChatHash(const QString &chatHash)
{
    if (m_chatHash == chatHash)
        return;
    m_chatHash = chatHash;
    emit chatHashChanged(m_chatHash);
}

void MessageForwarding::setReceivers(const QList<PeerData> &receivers)
{
    if (m_receivers == receivers)
        return;
    m_receivers = receivers;
    emit receiversChanged(m_receivers);
}

// Example: "10", "abc", "9" becomes "9", "10", "abc". Between numbers of equal value the text
// decides, so "07" comes before "7". Duplicates are kept.
QStringList MessageForwarding::sortedIds(const QStringList &messageIds)
{
    struct Key
    {
        bool number;
        qlonglong value;
        QString text;
    };
    QList<std::pair<Key, QString>> keyed;
    keyed.reserve(messageIds.size());
    for (const QString &id : messageIds) {
        bool ok = false;
        // A number too large for 64 bits fails to convert and is sorted as text.
        const qlonglong value = id.toLongLong(&ok);
        // The 0 given to a non-number has no effect on the order, since values are compared only
        // when both ids are numbers.
        keyed.append({Key {ok, ok ? value : 0, id}, id});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first.number != b.first.number)
            return a.first.number;
        if (a.first.number && a.first.value != b.first.value)
            return a.first.value < b.first.value;
        return a.first.text < b.first.text;
    });
    QStringList sorted;
    sorted.reserve(keyed.size());
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

void MessageForwarding::selectMessages(const QStringList &messageIds, bool selectReceivers)
{
    // The ids' signal is handled directly, so the records are loaded before needReceiversSelection
    // goes out. Setting the same ids again loads nothing, yet the selection is still asked for.
    setMessageIds(sortedIds(messageIds));
    if (selectReceivers)
        emit needReceiversSelection();
}

void MessageForwarding::selectReceivers(const QList<PeerData> &receivers)
{
    setReceivers(receivers);
    // With no receiver or several, chatHash keeps its value.
    if (receivers.size() == 1)
        setChatHash(receivers.first().peerId);
}

void MessageForwarding::loadMessageObjects(const QStringList &ids)
{
    ObjectList objects;
    m_db->beginReadableTransaction();
    // Each result is appended as it comes, so the list keeps one entry per id, and a record that
    // was not found shows up later as a failed cast.
    for (const QString &id : ids)
        objects.append(m_db->messages()->loadById(id.toLongLong()));
    m_db->endReadableTransaction(true);
    // Set after the transaction has ended, so listeners do not run inside it.
    setMessageObjects(objects);
}

QString MessageForwarding::senderInfoString() const
{
    QList<QSharedPointer<Proto::Message>> messages;
    // One record that cannot be cast empties the whole text, instead of naming only some of the
    // senders.
    for (const auto &object : m_messageObjects) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
        if (!message)
            return {};
        messages.append(message);
    }
    if (messages.isEmpty())
        return {};
    const Proto::Message &first = *messages.first();
    // The first message alone decides the chat. If it had been forwarded before, the chat it came
    // from counts, otherwise its own group; with both empty there is no group and no chat name is
    // added.
    const QString chatId = first.forwardOriginalChatUuid().isEmpty()
        ? first.groupUuid()
        : first.forwardOriginalChatUuid();
    const auto group = chatId.isEmpty()
        ? nullptr
        : QProtobufPersistObject::cast<Proto::Group>(
            m_db->groups()->loadByUnique(QStringLiteral("uuid"), chatId));
    const bool support = group && group->isSupport();
    const QString supportName
        = forwardText("ChatListViewController.SupportNameVorlane", "Vorlane Support");
    const QString chatName = !group ? QString() : support ? supportName : group->name();

    // A set, so someone who wrote several of the messages is named once. For a message forwarded
    // before, the original author's key counts, not that of the one who passed it on.
    QSet<QString> keys;
    for (const auto &message : std::as_const(messages))
        keys.insert(message->forwardOriginalFingerprint().isEmpty()
                        ? message->senderPkHash()
                        : message->forwardOriginalFingerprint());
    QStringList names;
    for (const QString &key : std::as_const(keys)) {
        // The order matters: the user's own key is tested first, so own messages in a support chat
        // do not appear under the support name. If the first message there is incoming, the other
        // keys take that name without a contact lookup.
        if (m_isMine && m_isMine(key)) {
            names.append(forwardText("Defaults.MyContactName", "My contact"));
        } else if (support && first.incoming()) {
            names.append(supportName);
        } else if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
                       m_db->contacts()->loadByUnique(QStringLiteral("pkHash"), key))) {
            names.append(contact->name());
        } else {
            names.append(forwardText("AppMainController.UnknownContact", "Unknown contact"));
        }
    }
    // Joined with the language's own comma; arg() fills both in one pass, so a name holding
    // "%1" stays as it is.
    const QString pair = forwardText("Format.ListOfTwo", "%1, %2");
    // With the English pattern, Ann, Bob and Cy grow from "Ann" to "Ann, Bob" to "Ann, Bob, Cy"; a
    // group called Team then adds " • Team".
    QString info = names.isEmpty() ? QString() : names.takeFirst();
    for (const QString &name : std::as_const(names))
        info = pair.arg(info, name);
    if (!chatName.isEmpty())
        info += QStringLiteral(" \u2022 ") + chatName;
    return info;
}

QString MessageForwarding::messageText() const
{
    if (m_messageObjects.size() != 1)
        return {};
    const auto message = QProtobufPersistObject::cast<Proto::Message>(m_messageObjects.first());
    if (!message)
        return {};
    // For an image this is "ReplyView.Photo", which is not translated here; a kind without a label
    // gives an empty string.
    return message->messageType() == QLatin1String("text") ? message->text()
                                                           : forwardKindLabelId(*message);
}

void MessageForwarding::reset()
{
    // The setters compare first, so only what was really set is announced and a second reset() is
    // silent.
    setMessageIds({});
    setMessageObjects({});
    setReceivers({});
    setChatHash({});
}

} // namespace vorlane
