#include "ServedTools.h"

#include "../../messenger/messages/MessengerFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "foundation/config/Config.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/PythonScript.h"

#include "proto/group.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTest>
#include <QUrlQuery>

namespace {

// Upper limit of 20 seconds for the own account's public key to reach a peer; the wait ends as
// soon as the key is there.
constexpr int kPubkeyWaitMs = 20000;

// Maps the URL-safe alphabet onto the standard one before decoding, so both spellings give the
// same bytes: "-_8=" becomes "+/8=" and decodes to FB FF. Standard text contains neither '-' nor
// '_' and passes unchanged.
QByteArray fromAnyBase64(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace('-', '+').replace('_', '/');
    return QByteArray::fromBase64(bytes);
}

} // namespace

ServedTools::ServedTools(const EventServers *servers, MessengerFixture *own,
                         dwel::config::Config *settings, const QString &settingsPath,
                         QObject *parent)
    : QObject(parent), m_servers(servers), m_own(own), m_settings(settings),
      m_settingsPath(settingsPath)
{ }

// Defined here, where MessengerFixture is a complete type: destroying the unique_ptrs in m_peers
// needs it, and the header only declares the class.
ServedTools::~ServedTools() = default;

QString ServedTools::ownPkHash() const
{
    return m_own->pkHash();
}

// The body map goes out as a JSON object, an omitted one as an empty object; the answer is
// unpacked into plain variants that QML can read.
QVariant ServedTools::control(const QString &method, const QString &path, const QVariantMap &body)
{
    return controlCall(m_servers->serverUrl(), method.toLatin1(), path,
                       QJsonObject::fromVariantMap(body))
        .toVariant();
}

QVariantList ServedTools::requests(const QString &path, const QString &method, int since)
{
    return recordedRequests(*m_servers, path, method, since).toVariantList();
}

// Taken before an action and passed to requests as since, this number keeps earlier requests out
// of the list.
int ServedTools::lastSeq()
{
    return lastRecordedSeq(*m_servers);
}

QVariantMap ServedTools::createUser(const QString &name)
{
    return controlCall(m_servers->serverUrl(), "POST", QStringLiteral("/users"),
                       {{QStringLiteral("name"), name}})
        .object()
        .toVariantMap();
}

// A peer is kept only once it has started; one that fails is destroyed on return.
QString ServedTools::startPeer(const QString &name)
{
    auto fixture = std::make_unique<MessengerFixture>(*m_servers);
    if (!fixture->isValid() || !fixture->start()) {
        qWarning() << "ServedTools: the peer did not start";
        return {};
    }
    const QString pkHash = fixture->pkHash();
    // The name the server gives the peer's friend requests.
    controlCall(m_servers->serverUrl(), "PATCH", QStringLiteral("/users/") + pkHash,
                {{QStringLiteral("name"), name}});
    // m_peers owns the fixture from here on and nothing takes it out again, so the peer lives as
    // long as this object. The move leaves fixture empty, which is why the hash was read before.
    m_peers.push_back(std::move(fixture));
    return pkHash;
}

// The returned pointer stays good when more peers are added: the vector may move its unique_ptrs,
// but not the fixtures they hold.
MessengerFixture *ServedTools::peer(const QString &pkHash) const
{
    for (const auto &fixture : m_peers) {
        if (fixture->pkHash() == pkHash)
            return fixture.get();
    }
    return nullptr;
}

// Reads the peer's own database rather than the server, so the answer shows what that client has
// stored so far.
QVariantMap ServedTools::peerGroup(const QString &peerPkHash, const QString &groupUuid) const
{
    using dwel::persistor::QProtobufPersistObject;
    MessengerFixture *fixture = peer(peerPkHash);
    if (!fixture)
        return {};
    DatabaseManager *db = fixture->messenger()->db();
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    if (!group)
        return {};
    // Keyed by the contact's hash, so a second row for the same contact would replace the first.
    QVariantMap members;
    for (const auto &row : db->groupMembers()->loadByField(QStringLiteral("groupUuid"), groupUuid))
        if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(row))
            members.insert(member->contactPkHash(), member->role());
    return {{QStringLiteral("name"), group->name()}, {QStringLiteral("members"), members}};
}

// Imports the link, waits for the key, then sends. Only an unknown peer ends the call early; a
// failed import or wait leaves a warning in the log and the request is still attempted.
void ServedTools::peerSendsFriendRequest(const QString &peerPkHash, const QString &text)
{
    MessengerFixture *sender = peer(peerPkHash);
    if (!sender) {
        qWarning() << "ServedTools: no such peer" << peerPkHash;
        return;
    }
    // The sender knows the own account by its link, with its public key, as a user would.
    vorlane::Messenger *messenger = sender->messenger();
    const QString own = ownPkHash();
    if (!messenger->contacts()->importContact(m_own->messenger()->contacts()->selfContactLink()))
        qWarning() << "ServedTools: the peer did not import the own link";
    // qWaitFor runs the event loop between its checks, so event-driven work in this thread goes
    // on; a plain sleep would hold it up.
    if (!QTest::qWaitFor(
            [&] { return messenger->net()->cryptoEngine()->isHavePubkey(own.toLatin1()); },
            kPubkeyWaitMs))
        qWarning() << "ServedTools: the peer has no public key of the own account";
    messenger->contacts()->sendFriendRequest(own, text);
}

QVariantList ServedTools::ownDeviceItems()
{
    QVariantList items;
    vorlane::CryptoEngine *crypto = m_own->messenger()->net()->cryptoEngine();
    for (const QJsonValue &value :
         serverInbox(*m_servers, ownPkHash(), QStringLiteral("signalmessage"))) {
        QJsonObject item = value.toObject();
        const QByteArray sealed = fromAnyBase64(item.value(QStringLiteral("message")).toString());
        const MessagePacket packet(crypto->decryptMessage(sealed, nullptr));
        // An item whose packet is not valid gets an empty object, so the key is present in each
        // item and none drops out of the list.
        item.insert(QStringLiteral("opened"),
                    packet.isValid() ? packet.document().object() : QJsonObject());
        items.append(item.toVariantMap());
    }
    return items;
}

// The script gets the key as a file named on its command line and the envelope as raw bytes; both
// are decoded from Base64 here.
QString ServedTools::openSealed(const QString &envelope, const QString &privateKey)
{
    QTemporaryFile keyFile;
    if (!keyFile.open())
        return {};
    keyFile.write(fromAnyBase64(privateKey));
    // The script opens the file by name from another process, so the buffered key has to be
    // written out first. The file is removed when keyFile goes out of scope, after the run.
    keyFile.flush();
    const auto result = PythonScript::run(
        {QStringLiteral(VORLANE_STAND_IN_SERVER_DIR "/crypto_tool.py"), QStringLiteral("open"),
         QStringLiteral("--private-key"), keyFile.fileName()},
        fromAnyBase64(envelope));
    if (!result.ok) {
        qInfo() << "ServedTools: the envelope did not open:" << result.error;
        return {};
    }
    return QString::fromUtf8(result.output);
}

void ServedTools::syncSettings()
{
    m_settings->sync();
}

// Unlike openSealed, this hands a failure to the test, with ok and error beside the output. The
// output is decoded as UTF-8, so a script should print text, not raw bytes.
QVariantMap ServedTools::python(const QString &code, const QStringList &arguments)
{
    const auto result = PythonScript::run(QStringList {QStringLiteral("-c"), code} + arguments);
    return {{QStringLiteral("ok"), result.ok},
            {QStringLiteral("output"), QString::fromUtf8(result.output)},
            {QStringLiteral("error"), result.error}};
}
