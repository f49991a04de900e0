#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "support/EventServers.h"
#include "support/FixtureKeys.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

constexpr int kLoginTimeoutMs = 60000;

} // namespace

// Keeps only a reference to the servers, which must outlive the fixture. m_root is declared before
// m_account, so the folder exists when the account is created in it.
MessengerFixture::MessengerFixture(const EventServers &servers)
    : m_servers(servers), m_account(AccountRegistrar(m_root.path(), &fixturekeys::next).create())
{ }

MessengerFixture::~MessengerFixture() = default;

bool MessengerFixture::start()
{
    m_messenger = std::make_unique<vorlane::Messenger>(
        m_account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
        std::make_unique<ServerOverrideAccount>(m_account.get(), m_servers.url()));
    if (!m_messenger->isBuilt())
        return false;
    m_messenger->start();
    // qWaitFor keeps the event loop running, so the login can proceed in this thread. It returns
    // false if the messenger is not connected after 60 seconds.
    return QTest::qWaitFor(
        [this] { return m_messenger->connectionState() == vorlane::Messenger::Connected; },
        kLoginTimeoutMs);
}

void MessengerFixture::stop()
{
    m_messenger.reset();
}

QString MessengerFixture::pkHash() const
{
    // Valid only between start() and stop(), since it uses the messenger unchecked.
    return QString::fromLatin1(m_messenger->selfPkHash(true));
}

QJsonObject createServerUser(const EventServers &servers)
{
    return controlCall(servers.serverUrl(), "POST", QStringLiteral("/users"),
                       {{QStringLiteral("name"), QStringLiteral("peer")}})
        .object();
}

QJsonArray serverInbox(const EventServers &servers, const QString &pkHash, const QString &kind)
{
    return controlCall(servers.serverUrl(), "GET",
                       QStringLiteral("/messages/%1?kind=%2").arg(pkHash, kind))
        .object()
        .value(QStringLiteral("messages"))
        .toArray();
}

QJsonArray recordedRequests(const EventServers &servers, const QString &path, const QString &method,
                            int since)
{
    QUrlQuery query;
    if (!path.isEmpty())
        query.addQueryItem(QStringLiteral("path"), path);
    if (!method.isEmpty())
        query.addQueryItem(QStringLiteral("method"), method);
    // Filters left empty or at 0 are not sent at all, so the defaults ask for the whole record.
    if (since > 0)
        query.addQueryItem(QStringLiteral("since"), QString::number(since));
    return controlCall(servers.serverUrl(), "GET", QStringLiteral("/requests?") + query.toString())
        .object()
        .value(QStringLiteral("requests"))
        .toArray();
}

int lastRecordedSeq(const EventServers &servers)
{
    const QJsonArray all = recordedRequests(servers, QString());
    return all.isEmpty() ? 0 : all.last().toObject().value(QStringLiteral("seq")).toInt();
}

QJsonObject serverErrorFault(int code)
{
    return {{QStringLiteral("kind"), QStringLiteral("error")},
            {QStringLiteral("error_code"), code}};
}

QList<qint64> postedIds(const EventServers &servers, const QString &path, int since)
{
    QList<qint64> ids;
    // The ids arrive as strings in the decrypted body. A post without a readable one adds 0, so
    // the list keeps one entry per post.
    for (const QJsonValue &post : recordedRequests(servers, path, QStringLiteral("POST"), since))
        ids.append(post.toObject()
                       .value(QStringLiteral("decrypted"))
                       .toObject()
                       .value(QStringLiteral("deduplication_id"))
                       .toString()
                       .toLongLong());
    return ids;
}

void MessengerRoadTest::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
    m_fixture = std::make_unique<MessengerFixture>(m_servers);
    // A failed login leaves the function here, before any peer is created.
    QVERIFY(m_fixture->start());
    if (!m_withPeer)
        return;
    m_peer = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
    QVERIFY(!m_peer.isEmpty());
}

void MessengerRoadTest::cleanupTestCase()
{
    // Ends the messenger while m_servers, a member of this object, still exists.
    m_fixture.reset();
}
