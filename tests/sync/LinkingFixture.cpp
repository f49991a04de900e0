/*
 * Builds the two sides of a linking test, each an account in a temporary folder of its own. The
 * desktop side puts a messenger on top of its account, and that messenger keeps using the account,
 * so it is created after it and dropped before it. The main device side has no messenger here and
 * only lends its key files to the snapshot script.
 */
#include "LinkingFixture.h"

#include "SyncTools.h"

#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "crypto/module/DataBlock.h"
#include "support/FixtureKeys.h"
#include "sync/KeyFileBlock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

constexpr int kLoginTimeoutMs = 60000;

} // namespace

// m_root is declared before m_account, so the folder exists when the registrar gets its path.
// Without an account no messenger is built and isValid() is false; check it before start() or
// sync(), which dereference the messenger.
LinkingFixture::LinkingFixture(const QString &serverUrl, AppSettings *settings)
    : m_serverUrl(serverUrl),
      m_account(AccountRegistrar(m_root.path(), &fixturekeys::next).create())
{
    if (m_account)
        restart(settings);
}

void LinkingFixture::restart(AppSettings *settings)
{
    // Assigning alone would build the new messenger while the old one still ran on the same
    // account.
    m_messenger.reset();
    m_messenger = std::make_unique<vorlane::Messenger>(
        m_account.get(), settings, std::make_unique<notifications::NotificationManagerDummy>(),
        std::make_unique<ServerOverrideAccount>(m_account.get(), m_serverUrl));
}

LinkingFixture::~LinkingFixture()
{
    m_messenger.reset();
}

bool LinkingFixture::start()
{
    m_messenger->start();
    // Events are processed during the wait, and false comes back after 60000 ms without a
    // connection.
    return QTest::qWaitFor(
        [this] { return m_messenger->connectionState() == vorlane::Messenger::Connected; },
        kLoginTimeoutMs);
}

bool LinkingFixture::placeSnapshot(const QString &archivePath, const QString &fileUuid) const
{
    const QString target = QDir(sync()->syncFolder()).filePath(fileUuid);
    // QFile::copy() does not overwrite, so a file left under this uuid would make it fail.
    QFile::remove(target);
    return QFile::copy(archivePath, target);
}

MainDevice::MainDevice() : m_account(AccountRegistrar(m_root.path(), &fixturekeys::next).create())
{ }

QString MainDevice::privateKeyPath() const
{
    return m_account->path(QStringLiteral("user.key"));
}

QString MainDevice::certificatePath() const
{
    return m_account->path(QStringLiteral("user.crt"));
}

QString MainDevice::makeSnapshot(const QString &outPath, const QStringList &extra,
                                 QString *error) const
{
    return makeMainDeviceSnapshot(privateKeyPath(), certificatePath(), outPath, extra, error);
}

QString makeMainDeviceSnapshot(const QString &privateKeyPath, const QString &certificatePath,
                               const QString &outPath, const QStringList &extra, QString *error)
{
    // The explicit length means the IV needs no terminating zero.
    const QString iv = QString::fromLatin1(
        reinterpret_cast<const char *>(vorlane::DataBlock::fixedIv), vorlane::aesIvSize);
    QStringList arguments = {QStringLiteral("--out"),
                             outPath,
                             QStringLiteral("--iv"),
                             iv,
                             QStringLiteral("--cert-key"),
                             QString::fromLatin1(vorlane::KeyFileBlock::certificateKey()),
                             QStringLiteral("--private-key"),
                             privateKeyPath,
                             QStringLiteral("--certificate"),
                             certificatePath};
    arguments += extra;
    const PythonScript::Result result = SyncTools::run(QStringLiteral("make_snapshot"), arguments);
    if (!result.ok) {
        *error = result.error;
        return QString();
    }
    // Output without a string under "out" gives an empty path too.
    return QJsonDocument::fromJson(result.output).object().value(QStringLiteral("out")).toString();
}
