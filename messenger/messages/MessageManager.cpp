#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "app/platform/NtpClock.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/AttachmentFileRemoval.h"
#include "messenger/messages/AutoRemoveMessagesMonitor.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OutgoingQueue.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/SignalQueue.h"
#include "messenger/parsing/MessageParser.h"
#include "persistor/ConditionUtil.h"
#include "sync/SyncManager.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

Q_LOGGING_CATEGORY(lcMessageManager, "messagemanager")

namespace vorlane {

MessageManager::MessageManager(Account *account, DatabaseManager *db, NetworkManager *net,
                               FileManager *files, ChatManager *chats, ContactManager *contacts,
                               SyncManager *sync, QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net), m_files(files), m_chats(chats),
      m_contacts(contacts),
      m_parser(new MessageParser(db, contacts, net->cryptoEngine(), this, &m_ids, this)),
      m_sync(sync), m_keyHashes(std::make_unique<OwnKeyHashes>(net->cryptoEngine(), account)),
      m_clock(new NtpClock(NtpClock::defaultServer(), this))
{
    // Both queues' posts number their requests from one counter.
    const OutgoingQueue::RequestIds requestIds = [this] {
        return m_requestCounter++;
    };
    m_outgoing = new OutgoingQueue(db, net, contacts, m_keyHashes.get(), requestIds, this);
    m_signalQueue = new SignalQueue(db, net, contacts, m_keyHashes.get(), requestIds, this);
    seedLocalIds();
    m_autoRemove = new AutoRemoveMessagesMonitor(m_db, this);
    connect(m_outgoing, &OutgoingQueue::sendMessageError, this, &MessageManager::sendMessageError);
    connect(m_outgoing, &OutgoingQueue::attachmentSent, this, &MessageManager::attachmentSent);
    // A message a peer removed takes its desktop notification with it.
    connect(m_parser, &MessageParser::messagesRemoved, this, [this](const QList<qint64> &ids) {
        if (!m_notifications)
            return;
        for (const qint64 id : ids)
            m_notifications->removeById(QString::number(id));
    });
    connect(m_parser, &MessageParser::chatCleared, this,
            [this](const QString &peer) { emit chatCallsRemovalWanted(peer); });
    // What peers and the account's other devices remove takes its files along, as the user's
    // own removals do.
    connect(m_parser, &MessageParser::attachmentsRemoved, this,
            [this](const QList<Proto::Attachment> &attachments) {
                for (const Proto::Attachment &attachment : attachments)
                    AttachmentFileRemoval::removeStoredFiles(m_account->path(QString()),
                                                             attachment);
            });
    connect(m_signalQueue, &SignalQueue::sendMessageError, this, &MessageManager::sendMessageError);

    ApiClient *api = m_net->api();
    connect(api, &ApiClient::longPollMessageReceived, this,
            &MessageManager::onLongPollMessageReceived);
    connect(api, &ApiClient::loggedIn, this, &MessageManager::onLoggedIn);
    connect(api, &ApiClient::wsReconnected, this, &MessageManager::onReconnected);
    connect(api, &ApiClient::wsHackReconnected, this, &MessageManager::onHackReconnected);
    connect(m_sync, &SyncManager::syncLoginCompleted, this, &MessageManager::onSyncCompleted);
    // An import wrote rows with ids of its own choosing.
    connect(m_sync, &SyncManager::syncCompleted, this, &MessageManager::seedLocalIds);
}

MessageManager::~MessageManager() = default;

void MessageManager::seedLocalIds()
{
    using dwel::persistor::ConditionUtil;
    using dwel::persistor::OrderedColumn;
    const std::pair<LocalIds::Table, dwel::persistor::PersistorPtr> tables[] = {
        {LocalIds::Messages, m_db->messages()},
        {LocalIds::Attachments, m_db->attachments()},
        {LocalIds::SignalMessages, m_db->signalMessages()},
    };
    // The highest id near the clock is followed; the ids beyond it (a damaged row, a clock set
    // back since) are only stepped over, so they are told one by one. The system clock: the
    // corrected one would start its synchronisation here, and the allocator steps over what
    // lies ahead of either.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 ceiling = now + LocalIds::kAheadTolerance;
    for (const auto &[table, persistor] : tables) {
        const QString id = persistor->idField().name();
        const QList<QVariant> highest
            = persistor->loadField(id, ConditionUtil::make(id, ceiling, ConditionUtil::LessOrEqual),
                                   {OrderedColumn(id, OrderedColumn::Desc)}, 1);
        if (!highest.isEmpty())
            m_ids.take(table, highest.first().toLongLong(), now);
        for (const QVariant &ahead : persistor->loadField(
                 id, ConditionUtil::make(id, ceiling, ConditionUtil::Greater), {OrderedColumn(id)}))
            m_ids.take(table, ahead.toLongLong(), now);
    }
}

void MessageManager::syncMessages()
{
    m_outgoing->sync();
}

void MessageManager::syncFileMessages()
{
    m_outgoing->syncFiles();
}

void MessageManager::syncSignalMessages()
{
    m_signalQueue->sync();
}

void MessageManager::onLongPollMessageReceived(const QByteArray &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message);
    if (!document.isObject())
        return;
    const QString why = document.object().value(QStringLiteral("why")).toString();
    if (why == QLatin1String("message"))
        getMessages(false, false);
    else if (why == QLatin1String("signalmessage"))
        getMessages(true, false);
}

void MessageManager::onLoggedIn()
{
    syncTime();
}

void MessageManager::onReconnected()
{
    syncTime();
}

void MessageManager::onHackReconnected()
{
    qCDebug(lcMessageManager) << "onHackReconnected"
                              << "hack reconnected";
    getMessages(false, false);
    getMessages(true, false);
}

qint64 MessageManager::getCurrentMSecs()
{
    // The clock asks for a synchronisation itself while it has none; it runs one at a time and
    // backs off after failures.
    return m_clock->currentMSecs();
}

qint64 MessageManager::currentMSecs() const
{
    return m_clock->currentMSecs();
}

void MessageManager::syncTime()
{
    qCDebug(lcMessageManager) << "syncTime";
    m_clock->syncTime();
}

} // namespace vorlane
