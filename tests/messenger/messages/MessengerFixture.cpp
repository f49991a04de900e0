#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "support/EventServers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kLoginTimeoutMs = 60000;

} // namespace

MessengerFixture::MessengerFixture(const EventServers &servers)
    : m_servers(servers), m_account(AccountRegistrar(m_root.path()).create())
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
    return QString::fromLatin1(m_messenger->selfPkHash(true));
}

QJsonObject createServerUser(const EventServers &servers)
{
    return controlCall(servers.serverUrl(), "POST", QStringLiteral("/users"),
                       {{QStringLiteral("name"), QStringLiteral("peer")}})
        .object();
}
