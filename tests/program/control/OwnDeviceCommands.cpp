#include "OwnDeviceCommands.h"

#include "app/account/Account.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "messenger/messages/MessageManager.h"
#include "models/UserInfo.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "sync/SyncManager.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonArray>

#include <memory>

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kFirstOwnDeviceType = 10001;

QString text(const QJsonObject &arguments, const char *key)
{
    return arguments.value(QLatin1String(key)).toString();
}

QJsonObject done(bool ok = true)
{
    if (ok)
        return {{QStringLiteral("ok"), true}};
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("refused")}};
}

QJsonObject syncState(vorlane::Messenger *messenger)
{
    vorlane::SyncManager *sync = messenger->sync();
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("status"), int(sync->status())},
            {QStringLiteral("master"), sync->isMaster()},
            {QStringLiteral("syncId"), sync->getSyncId()},
            {QStringLiteral("syncPass"), sync->getSyncPass()},
            {QStringLiteral("syncLink"), sync->syncLink()},
            {QStringLiteral("identity"), messenger->myPkHash(true)}};
}

// The own profile as its page changes it: the interface object's properties, then notifyClients.
void changeOwnProfile(vorlane::Messenger *messenger, const QJsonObject &arguments)
{
    UserInfo self;
    self.setEnvironment(messenger, messenger);
    self.setPkHash(messenger->myPkHash(true));
    self.setName(text(arguments, "name"));
    self.setOrganization(text(arguments, "organization"));
    self.setPosition(text(arguments, "position"));
    self.notifyClients();
}

// What the device holds of the changes its devices share, and the own-device rows it wrote.
QJsonObject ownDeviceState(vorlane::Messenger *messenger)
{
    Account *account = messenger->account();
    DatabaseManager *db = messenger->db();
    QJsonArray contacts;
    for (const auto &row : db->contacts()->load())
        if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(row))
            contacts.append(QJsonObject {{QStringLiteral("pkHash"), contact->pkHash()},
                                         {QStringLiteral("name"), contact->name()}});
    QJsonArray rows;
    for (const auto &row : db->signalMessages()->load())
        if (const auto signal = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
            signal && signal->systemType() >= kFirstOwnDeviceType)
            rows.append(QStringLiteral("%1 %2").arg(signal->systemType()).arg(signal->status()));
    const auto favorites = QProtobufPersistObject::cast<Proto::Chat>(
        db->chats()->loadByUnique(QStringLiteral("contactPkHash"), messenger->myPkHash(true)));
    const qint64 favoritesChats = db->chats()->loadCount(dwel::persistor::ConditionUtil::make(
        QStringLiteral("favorites"), true, dwel::persistor::ConditionUtil::Equal));
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("name"), account->userName()},
            {QStringLiteral("organization"), account->userOrganization()},
            {QStringLiteral("position"), account->userPosition()},
            {QStringLiteral("requestText"), account->friendRequestTemplate()},
            {QStringLiteral("favorites"), favorites ? favorites->name() : QString()},
            {QStringLiteral("favoritesChats"), favoritesChats},
            {QStringLiteral("contacts"), contacts},
            {QStringLiteral("ownDeviceRows"), rows}};
}

} // namespace

QHash<QString, ControlServer::Command> ownDeviceCommands(vorlane::Messenger *messenger)
{
    // Every status the linking went through since the seam opened: a test waits for a step
    // however briefly it lasted.
    auto passed = std::make_shared<QJsonArray>();
    vorlane::SyncManager *sync = messenger->sync();
    QObject::connect(sync, &vorlane::SyncManager::statusChanged, sync,
                     [passed, sync] { passed->append(int(sync->status())); });
    return {
        // The device's role and linking: {"status", "passed" (the statuses gone through),
        // "master", "syncId", "syncPass", "syncLink", "identity"}.
        {QStringLiteral("sync"),
         [messenger, passed](const QJsonObject &) {
             QJsonObject state = syncState(messenger);
             state.insert(QStringLiteral("passed"), *passed);
             return state;
         }},
        // Adds a contact by its link, as the contact page does: {"pkHash", "name"}.
        {QStringLiteral("addContact"),
         [messenger](const QJsonObject &arguments) {
             const QString link = vorlane::ContactManager::generateContactLink(
                 text(arguments, "pkHash"), text(arguments, "name"), QString(), QString());
             return done(messenger->contacts()->importContact(link));
         }},
        // Changes the own profile: {"name", "organization", "position"}.
        {QStringLiteral("ownProfile"),
         [messenger](const QJsonObject &arguments) {
             changeOwnProfile(messenger, arguments);
             return done();
         }},
        // Renames the favourites chat: {"name"}.
        {QStringLiteral("favoritesName"),
         [messenger](const QJsonObject &arguments) {
             messenger->chats()->createFavorites();
             messenger->chats()->updateFavoritesName(text(arguments, "name"));
             return done();
         }},
        // Stores the friend-request text and tells the other devices, as its popup does:
        // {"text"}.
        {QStringLiteral("requestText"),
         [messenger](const QJsonObject &arguments) {
             messenger->account()->setFriendRequestTemplate(text(arguments, "text"));
             messenger->messages()->sendFriendRequestTemplateUpdate(text(arguments, "text"));
             return done();
         }},
        // The favourites chat, as its page makes it before the first use.
        {QStringLiteral("createFavorites"),
         [messenger](const QJsonObject &) {
             messenger->chats()->createFavorites();
             return done();
         }},
        {QStringLiteral("ownDevices"),
         [messenger](const QJsonObject &) {
             return ownDeviceState(messenger);
         }},
        // Imports a main device's database as the linking does once its snapshot is verified
        // (status Importing, then Finished or Error): {"path"} of the database file, which the
        // import removes with the rest of the snapshot when it ends.
        {QStringLiteral("importDatabase"),
         [sync](const QJsonObject &arguments) {
             if (sync->isMaster() || sync->status() >= vorlane::SyncManager::Extracting)
                 return done(false);
             sync->importDatabase(text(arguments, "path"));
             return done();
         }},
    };
}
