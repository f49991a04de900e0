/*
 * Decides at construction whether this device is the main one or a secondary one, and keeps the
 * state of device linking. A main device is Completed at once; a secondary one is Completed if its
 * stored keys and ids show a finished linking, and otherwise waits for a login. That login reaches
 * onLoggedIn(), which clears what an interrupted linking left or makes the sync link ready.
 * Changes of status go through setStatus() and failWith(), which keep the error reason in step
 * with it. The loggedIn connection is held only while a login still has something to do here.
 */
#include "sync/SyncManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/settings/AppSettings.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/config/Config.h"
#include "sync/SyncLogging.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace vorlane {

namespace {

const QString kMasterRole = QStringLiteral("master");
const QString kImportLeftOutKey = QStringLiteral("sync.importLeftOut");

QStringList &launchArguments()
{
    // Created on first use and shared by all instances; the constructor reads it, so a later
    // change does not alter an existing manager's role.
    static QStringList arguments;
    return arguments;
}

} // namespace

SyncManager::SyncManager(AppSettings *settings, Account *account, DatabaseManager *db,
                         NetworkManager *net, AvatarStorage *avatarStorage, bool needClear,
                         QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net), m_avatars(avatarStorage),
      m_api(net ? net->api() : nullptr), m_crypto(net ? net->cryptoEngine() : nullptr),
      m_accountFolder(account->path(QString())), m_needClear(needClear)
{
    // The check for an empty list comes first because constLast() needs at least one element.
    const bool argumentSaysMaster
        = !launchArguments().isEmpty() && launchArguments().constLast() == kMasterRole;
    dwel::config::Config *config = settings ? settings->config() : nullptr;
    const bool settingSaysMaster
        = config && config->value(QStringLiteral("mode")).toString() == kMasterRole;
    // Stored so that a later start without the argument still finds the role in the settings.
    if (argumentSaysMaster && !settingSaysMaster && config)
        config->setValue(QStringLiteral("mode"), kMasterRole);
    m_isMaster = argumentSaysMaster || settingSaysMaster;
    if (m_isMaster)
        setupMainDevice();
    else
        setupSecondaryDevice(needClear);
}

SyncManager::~SyncManager()
{
    // Returns at once when no reset was ever started.
    m_reset.waitForFinished();
}

void SyncManager::setLaunchArguments(const QStringList &arguments)
{
    launchArguments() = arguments;
}

void SyncManager::setupMainDevice()
{
    // Set directly, without statusChanged(): this runs inside the constructor, before anything can
    // be connected to the object.
    m_status = Completed;
    connectLoggedIn();
    m_api->startWsReconnectTimer(true);
}

void SyncManager::setupSecondaryDevice(bool needClear)
{
    QDir(m_accountFolder).mkpath(QStringLiteral("sync"));
    m_syncFolder = QDir(m_accountFolder).absoluteFilePath(QStringLiteral("sync"));
    // On a folder the execute right is what lets the owner enter it, so it is needed beside read
    // and write.
    QFile::setPermissions(m_syncFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing is under way at a start: what a linking left behind goes.
    removeSnapshotLeftovers();
    generateSyncPass();
    qCDebug(lcSync) << "acc self pkHash:" << m_crypto->pkHash();
    qCDebug(lcSync) << "acc sync pkHash:" << m_account->syncPkHash();
    qCDebug(lcSync) << "acc sync id set:" << !m_account->syncId().isEmpty();
    const QString privatePath = QDir(m_syncFolder).filePath(QStringLiteral("private"));
    // All three must be there for the device to count as linked. A key file without the account's
    // hash or id is taken for an interrupted linking, and the next login clears it.
    if (QFile::exists(privatePath) && !m_account->syncPkHash().isEmpty()
        && !m_account->syncId().isEmpty()) {
        m_syncId = m_account->syncId();
        m_crypto->loadSyncKey(privatePath);
        m_status = Completed;
        // A linked device normally stays unconnected, because onLoggedIn() would take its
        // "private" file for an interrupted linking and clear it. Only a wanted clearing needs
        // that login.
        if (needClear)
            connectLoggedIn();
        m_api->startWsReconnectTimer(true);
    } else {
        connectLoggedIn();
    }
    qCDebug(lcSync) << "crypto self pkHash:" << m_crypto->pkHash();
    qCDebug(lcSync) << "crypto sync pkHash:" << m_crypto->pkHashSync();
    connect(m_api, &ApiClient::longPollMessageReceived, this,
            &SyncManager::onLongPollMessageReceived);
    connect(m_api, &ApiClient::authError, this, &SyncManager::onLoginError);
    connect(m_api, &ApiClient::tokenError, this, &SyncManager::onLoginError);
    connect(m_api, &ApiClient::wantKeyIsSlave, this, &SyncManager::onWantKeyIsSlave);
}

void SyncManager::connectLoggedIn()
{
    // Setup and later calls may both come here; the stored handle keeps a login from running
    // onLoggedIn() twice.
    if (!m_loggedInConnection)
        m_loggedInConnection = connect(m_api, &ApiClient::loggedIn, this, &SyncManager::onLoggedIn);
}

bool SyncManager::isStandalone() const
{
    // Showing a sync link, or after a linking that failed, the account is still the desktop's own.
    const bool notLinking
        = m_status == Null || m_status == NotReady || m_status == Ready || m_status == Error;
    // The stored hash tells a linked desktop from one with an account of its own, even when the
    // status alone would not.
    return !m_isMaster && notLinking && (!m_account || m_account->syncPkHash().isEmpty());
}

bool SyncManager::isLinkingUnderWay() const
{
    return m_status == Downloading || m_status == Extracting || m_status == Verifying
        || m_status == Importing;
}

bool SyncManager::isSyncSettled() const
{
    return m_isMaster || m_status == Completed || isStandalone();
}

int SyncManager::importLeftOut() const
{
    return m_account ? m_account->config(kImportLeftOutKey, 0).toInt() : 0;
}

void SyncManager::acknowledgeImportLeftOut()
{
    setImportLeftOut(0);
}

void SyncManager::setImportLeftOut(int count)
{
    // An unchanged count is neither written nor announced; a missing entry counts as 0.
    if (!m_account || count == importLeftOut())
        return;
    m_account->config()->setValue(kImportLeftOutKey, count);
    emit importLeftOutChanged();
}

void SyncManager::setStatus(Status status)
{
    if (status == m_status)
        return;
    qCDebug(lcSync) << "setStatus" << QMetaEnum::fromType<Status>().valueToKey(status);
    // Assigned before either signal, so that slots of errorReasonChanged() already see the new
    // status.
    m_status = status;
    if (status != Error && m_errorReason != NoErrorReason) {
        m_errorReason = NoErrorReason;
        emit errorReasonChanged();
    }
    emit statusChanged();
}

void SyncManager::failWith(ErrorReason reason)
{
    // The reason comes before the status, so that whoever reacts to statusChanged() can read why.
    // In a device already in Error, a new reason is announced alone.
    if (reason != m_errorReason) {
        m_errorReason = reason;
        emit errorReasonChanged();
    }
    setStatus(Error);
}

void SyncManager::setSyncId(const QString &syncId)
{
    // syncIdChanged() is sent even for the same id, syncLinkChanged() only when the id differs.
    const bool linkChanged = syncId != m_syncId;
    m_syncId = syncId;
    emit syncIdChanged(m_syncId);
    if (linkChanged)
        emit syncLinkChanged();
}

QString SyncManager::syncLink() const
{
    if (m_syncId.isEmpty() || m_syncPass.isEmpty() || m_syncPassDraws > 0)
        return QString();
    // Only letters, digits and - _ . ! ~ * ' ( ) stay as they are.
    const QByteArray keep = QByteArrayLiteral("-_.!~*'()");
    // Both values are encoded because the password may hold characters that separate parameters:
    // "a&b=1" becomes "a%26b%3D1", where a bare & would end the password early.
    return QStringLiteral("vorlane://sync?sync_id=")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_syncId, keep))
        + QStringLiteral("&password=")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_syncPass, keep));
}

// The order of the checks matters: a wanted clearing goes first, a linking under way is left alone
// before any file is removed, and the key file is looked for before a new link is offered.
void SyncManager::onLoggedIn()
{
    qCDebug(lcSync) << "onLoggedIn";
    if (m_needClear) {
        qCDebug(lcSync) << "Clear sync because of migration difference";
        deleteSync(QString(), false);
        return;
    }
    // A login while the snapshot is handled (a reconnection) neither resets the device nor
    // takes the linking back to its link.
    if (isLinkingUnderWay()) {
        qCDebug(lcSync) << "onLoggedIn"
                        << "a linking is under way";
        return;
    }
    removeSnapshotLeftovers();
    // Only a secondary device sets m_syncFolder, so a main device passes by this check. A finished
    // linking no longer runs this slot (see markLinked), so a key file found here belongs to one
    // that did not finish.
    if (!m_syncFolder.isEmpty()
        && QFile::exists(QDir(m_syncFolder).filePath(QStringLiteral("private")))) {
        qCWarning(lcSync) << "Clear interrupted sync data";
        if (!m_account->syncId().isEmpty())
            deleteSync(m_account->syncId(), false);
        else
            clearSlaveData();
        return;
    }
    qCDebug(lcSync) << "have syncId:" << !m_syncId.isEmpty();
    if (m_isMaster) {
        getSync(false);
        return;
    }
    setStatus(NotReady);
    // An id that is already known is kept and announced again, with its password unchanged; only a
    // device without one draws a new password and asks the server.
    if (!m_syncId.isEmpty()) {
        setStatus(Ready);
        emit syncIdChanged(m_syncId);
    } else {
        generateSyncPass();
        requestSyncId();
    }
}

void SyncManager::onLoginError()
{
    // Serves both authError and tokenError, and announces a run of failures once, until tryLogin()
    // lowers the flag.
    if (m_haveLoginError)
        return;
    m_haveLoginError = true;
    emit haveLoginErrorChanged();
}

void SyncManager::tryLogin()
{
    // Lowered before the login starts, so that a new failure is announced again and not
    // overwritten.
    m_haveLoginError = false;
    emit haveLoginErrorChanged();
    m_api->logIn();
}

void SyncManager::onWantKeyIsSlave(bool isSlave)
{
    qCDebug(lcSync) << "onWantKeyIsSlave" << isSlave;
    // The comparison goes by the numbers of SyncStatus: changing their order changes which states
    // are reset here.
    if (!isSlave && !m_isMaster && m_status > Error)
        clearSlaveData();
}

QString SyncManager::getDeviceName() const
{
    return QSysInfo::prettyProductName();
}

void SyncManager::markLinked()
{
    m_api->startWsReconnectTimer(true);
    // From now on a login must not reach onLoggedIn(), which would find the key file of this
    // linking and clear the device at the next reconnection.
    if (m_loggedInConnection)
        disconnect(m_loggedInConnection);
    // The empty handle lets connectLoggedIn() connect again later.
    m_loggedInConnection = {};
}

} // namespace vorlane
