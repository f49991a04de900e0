#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/platform/NtpClock.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/parsing/MessageParser.h"
#include "sync/SyncManager.h"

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
    seedLocalIds();
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &MessageManager::syncMessages);

    ApiClient *api = m_net->api();
    connect(api, &ApiClient::longPollMessageReceived, this,
            &MessageManager::onLongPollMessageReceived);
    connect(api, &ApiClient::loggedIn, this, &MessageManager::onLoggedIn);
    connect(api, &ApiClient::wsReconnected, this, &MessageManager::onReconnected);
    connect(api, &ApiClient::wsHackReconnected, this, &MessageManager::onHackReconnected);
    connect(m_sync, &SyncManager::syncLoginCompleted, this, &MessageManager::onSyncCompleted);
}

MessageManager::~MessageManager() = default;

void MessageManager::seedLocalIds()
{
    const std::pair<LocalIds::Table, dwel::persistor::PersistorPtr> tables[] = {
        {LocalIds::Messages, m_db->messages()},
        {LocalIds::Attachments, m_db->attachments()},
        {LocalIds::SignalMessages, m_db->signalMessages()},
    };
    for (const auto &[table, persistor] : tables) {
        const QString id = persistor->idField().name();
        const QList<QVariant> highest = persistor->loadField(
            id, {}, {dwel::persistor::OrderedColumn(id, dwel::persistor::OrderedColumn::Desc)}, 1);
        if (!highest.isEmpty())
            m_ids.seed(table, highest.first().toLongLong());
    }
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

void MessageManager::sendQuickCallAnswer(const QString &message, const QString &pkHash)
{
    Q_UNUSED(message)
    qCDebug(lcMessageManager) << "sendQuickCallAnswer" << pkHash
                              << "Quick answers are not sent yet";
}

void MessageManager::syncFileMessages()
{
    // The file queue comes with the attachment pipeline; a file head waits at the head.
    qCDebug(lcMessageManager) << "syncFileMessages"
                              << "File messages are not sent yet";
}

void MessageManager::syncSignalMessages()
{
    // The service-message queue comes later; receipts wait as "sending" rows until then.
    qCDebug(lcMessageManager) << "syncSignalMessages"
                              << "Service messages are not sent yet";
}

} // namespace vorlane
