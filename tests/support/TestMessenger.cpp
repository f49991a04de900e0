/*
 * Builds a chain in which each link needs the one before: folder, account, messenger, database.
 * The first failure ends the constructor without throwing, and isReady() later works out from the
 * pointers how far it got, so call it before using the accessors.
 */
#include "support/TestMessenger.h"

#include "app/account/Account.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "messenger/Messenger.h"
#include "support/FixtureKeys.h"

namespace {

// The discard port: nothing answers there.
const QString kNoServer = QStringLiteral("http://127.0.0.1:9");

} // namespace

TestMessenger::TestMessenger()
{
    if (!m_root.isValid())
        return;
    m_account.reset(AccountRegistrar(m_root.path(), &fixturekeys::next).create());
    if (!m_account)
        return;
    m_messenger = std::make_unique<vorlane::Messenger>(
        m_account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
        std::make_unique<ServerOverrideAccount>(m_account.get(), kNoServer));
    if (m_messenger->isBuilt())
        m_database = std::make_unique<TestDatabase>(m_messenger->db());
}

TestMessenger::~TestMessenger()
{
    // The database wrapper borrows from the messenger, and the messenger holds a plain pointer to
    // the account, so users go before what they use.
    m_database.reset();
    m_messenger.reset();
    m_account.reset();
}

bool TestMessenger::isReady(QString *error) const
{
    // An invalid temporary folder is reported here too, since it leaves no account.
    if (!m_account)
        *error = QStringLiteral("the account was not created in ") + m_root.path();
    else if (!m_messenger || !m_messenger->isBuilt())
        *error = QStringLiteral("the messenger was not built");
    else
        return true;
    return false;
}
