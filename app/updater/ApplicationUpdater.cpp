/*
 * Carries an announced build from its notice to an unpacked archive, keeping the progress in a
 * database row that survives a restart. The setters gather a notice in members, and a changed
 * build number makes recordLatestBuild store them and, with automatic update on, start the
 * download. From there signals drive it: the loader reports the end, onLoadingFinished passes the
 * archive to a pool thread, and onUnzipFinished marks the row, the setting and the status.
 * m_loadingBuild links these steps, each of which looks its row up anew.
 */
#include "app/updater/ApplicationUpdater.h"

#include "app/updater/PlatformRequirements.h"
#include "app/updater/UpdateSettings.h"
#include "foundation/BuildVersion.h"

#include "persistor/Field.h"
#include "persistor/QProtobufPersistObject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcUpdater, "application_updater")

using dwel::persistor::Field;
using dwel::persistor::QProtobufPersistObject;

namespace core {

namespace {

const QString kUpdatesFolder = QStringLiteral("updates");
const QString kArchiveName = QStringLiteral("vorlane.zip");

} // namespace

int ApplicationUpdater::runningBuild()
{
    return vorlane::build::buildNumber;
}

// The order counts: the stored row is read after the table and the archive path are set up,
// because the status depends on both, and before the signals are connected. Replaying the row
// through the setters therefore neither records it again nor asks for a size nor starts a
// download.
ApplicationUpdater::ApplicationUpdater(dwel::persistor::PersistorDatabasePtr database,
                                       UpdateSettings *settings, const QString &dataRoot,
                                       QObject *parent)
    : QObject(parent), m_database(std::move(database)), m_settings(settings), m_loader(this)
{
    initPersistor();
    const QDir root(dataRoot);
    root.mkpath(kUpdatesFolder);
    m_updateFilePath = QDir(root.absoluteFilePath(kUpdatesFolder)).absoluteFilePath(kArchiveName);
    m_loader.setUpdateFilePath(m_updateFilePath);

    getUpdateInfoFromDatabase();
    const bool ready = m_status == ReadyToUpdate;
    if (m_settings)
        m_settings->setReadyToUpdate(ready);
    if (!ready)
        clearUpdateDir();
    setAutoUpdate(m_settings && m_settings->autoUpdate());

    // A check asks anew: the answer to an earlier one no longer counts.
    connect(this, &ApplicationUpdater::checkLatestVersion, this,
            [this] { setVersionCheckAnswered(false); });
    // This runs inside setLatestBuild, as a direct call within one thread, so the rest of the
    // notice must already be in the members.
    connect(this, &ApplicationUpdater::latestBuildChanged, this,
            &ApplicationUpdater::recordLatestBuild);
    connect(this, &ApplicationUpdater::updateUrlChanged, &m_loader,
            &ApplicationUpdateLoader::getUpdateSize);
    connect(&m_loader, &ApplicationUpdateLoader::sizeChanged, this,
            &ApplicationUpdater::setUpdateSize);
    connect(&m_loader, &ApplicationUpdateLoader::progressChanged, this,
            &ApplicationUpdater::progressChanged);
    connect(&m_loader, &ApplicationUpdateLoader::loadingStarted, this,
            [this] { setStatus(Downloading); });
    connect(&m_loader, &ApplicationUpdateLoader::loadingFinished, this,
            &ApplicationUpdater::onLoadingFinished);
    connect(&m_loader, &ApplicationUpdateLoader::loadingCanceled, this,
            [this] { setStatus(UpdateAvailable); });
    connect(&m_loader, &ApplicationUpdateLoader::errorOccured, this,
            &ApplicationUpdater::onLoadingFailed);
}

void ApplicationUpdater::initPersistor()
{
    m_persistor = dwel::persistor::PersistorPtr::create(
        m_database, QStringLiteral("appVersions"), QString(),
        QList<Field> {Field(QStringLiteral("appVersionId"), QMetaType::LongLong, Field::PrimaryKey),
                      Field(QStringLiteral("buildNumber"), QMetaType::LongLong, Field::Unique)},
        QProtobufPersistObject::builder<Proto::AppVersion>());
}

// Newest means the greatest id, not the greatest build: of id 100 with build 7 and id 200 with
// build 5, build 5 is returned. Null when the table yields no usable row.
QSharedPointer<Proto::AppVersion> ApplicationUpdater::latestVersionFromDb() const
{
    QSharedPointer<Proto::AppVersion> newest;
    for (const auto &object : m_persistor->load()) {
        const auto version = QProtobufPersistObject::cast<Proto::AppVersion>(object);
        if (version && (!newest || version->appVersionId() > newest->appVersionId()))
            newest = version;
    }
    if (!newest)
        qCDebug(lcUpdater) << "latestVersionFromDb"
                           << "No new versions";
    return newest;
}

QSharedPointer<Proto::AppVersion> ApplicationUpdater::versionByBuild(qint64 buildNumber) const
{
    return QProtobufPersistObject::cast<Proto::AppVersion>(
        m_persistor->loadByUnique(QStringLiteral("buildNumber"), QVariant(buildNumber)));
}

bool ApplicationUpdater::store(const Proto::AppVersion &version)
{
    const bool ok = m_persistor->persist({QProtobufPersistObject::create(version)});
    if (!ok)
        qCWarning(lcUpdater) << "store"
                             << "cannot store build" << version.buildNumber();
    return ok;
}

void ApplicationUpdater::getUpdateInfoFromDatabase()
{
    const auto version = latestVersionFromDb();
    if (!version)
        return;
    if (version->buildNumber() <= runningBuild()) {
        setStatus(Latest);
        return;
    }
    // The extracted mark alone is not enough, because clearUpdateDir deletes the archive without
    // changing the row.
    setStatus(QFile::exists(m_updateFilePath) && version->extracted() ? ReadyToUpdate
                                                                      : UpdateAvailable);
    setNeedHardUpdate(version->required());
    setPlatformRequirements(version->platformRequirements());
    setUpdateDigest(version->md5Hash());
    setUpdateUrl(version->url());
    setLatestVersion(version->version());
    setLatestBuild(int(version->buildNumber()));
    // Called directly, since recordLatestBuild, which otherwise does this, is not connected yet.
    applyPlatformRequirements();
}

void ApplicationUpdater::recordLatestBuild()
{
    qCDebug(lcUpdater) << "ApplicationUpdater::latestBuildChanged" << m_latestBuild
                       << "version:" << m_latestVersion << "url:" << loggableUrl(m_updateUrl)
                       << "platform requirements:" << m_platformRequirements;
    applyPlatformRequirements();
    // A known build keeps its row with the loaded and extracted marks; the status stays and no
    // download starts.
    if (versionByBuild(m_latestBuild))
        return;
    // Ids from one monotonic allocator: two notices in one millisecond get distinct rows.
    const auto newest = latestVersionFromDb();
    // With the newest id 1000 and the clock also at 1000, max(1000, 1001) gives 1001; a clock set
    // back to 900 gives 1001 too, so the latest notice keeps the greatest id.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Proto::AppVersion version;
    version.setAppVersionId(newest ? std::max(now, newest->appVersionId() + 1) : now);
    version.setBuildNumber(m_latestBuild);
    version.setVersion(m_latestVersion);
    version.setUrl(m_updateUrl);
    // The field carries the archive's SHA-256 (hex) from the notice.
    version.setMd5Hash(m_updateDigest);
    version.setRequired(m_needHardUpdate);
    version.setPlatformRequirements(m_platformRequirements);
    // Without a row a download would be useless: onLoadingFinished needs it for the digest.
    if (!store(version))
        return;
    // A required build leaves the status as it was; the needHardUpdate property announces it
    // instead.
    if (!m_needHardUpdate)
        setStatus(UpdateAvailable);
    if (m_autoUpdate)
        startLoading();
}

void ApplicationUpdater::applyPlatformRequirements()
{
    qCDebug(lcUpdater) << "applyPlatformRequirements" << m_platformRequirements;
    const PlatformRequirements requirements = PlatformRequirements::parse(m_platformRequirements);
    setMinimumSupportedSystemVersion(requirements.displayText);
    setIsSystemVersionSupported(requirements.isMetByRunningSystem());
}

void ApplicationUpdater::startLoading()
{
    qCDebug(lcUpdater) << "startLoading";
    // Checked before m_loadingBuild changes: otherwise a call during a download could tie the
    // running archive to a build announced later.
    if (m_loader.isLoading())
        return;
    m_loadingBuild = m_latestBuild;
    m_loader.startLoading(m_updateUrl);
}

void ApplicationUpdater::onLoadingFinished()
{
    const auto stored = versionByBuild(m_loadingBuild);
    if (!stored) {
        qCWarning(lcUpdater) << "onLoadingFinished"
                             << "no record of build" << m_loadingBuild;
        onLoadingFailed();
        return;
    }
    // The digest comes from this row, not from m_updateDigest, which a newer notice may have
    // replaced during the download.
    Proto::AppVersion version = *stored;
    version.setLoaded(true);
    store(version);
    setStatus(Extracting);
    asyncUnzip(m_updateFilePath, version.md5Hash());
}

// Common end of download and unpacking failures. Repeated loader errors change the status once,
// but loadingError is emitted for each.
void ApplicationUpdater::onLoadingFailed()
{
    setStatus(DownloadingError);
    emit loadingError();
}

void ApplicationUpdater::asyncUnzip(const QString &path, const QString &sha256Hex)
{
    qCDebug(lcUpdater) << "asyncUnzip";
    auto *watcher = new QFutureWatcher<UpdatePackage::Result>(this);
    // Connected before setFuture, so that a very short task cannot finish unnoticed. The context
    // object makes the handler run in this object's thread, and the connection is dropped if the
    // object is destroyed first.
    connect(watcher, &QFutureWatcher<UpdatePackage::Result>::finished, this, [this, watcher] {
        // Deferred deletion keeps the watcher alive for the result() call below.
        watcher->deleteLater();
        onUnzipFinished(watcher->result());
    });
    // The path and digest are copied into the task, which therefore reads no member from the pool
    // thread.
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), &UpdatePackage::unpack, path, sha256Hex));
}

void ApplicationUpdater::onUnzipFinished(UpdatePackage::Result result)
{
    if (result != UpdatePackage::Unpacked) {
        qCWarning(lcUpdater) << "operator()"
                             << "asyncUnzip" << UpdatePackage::describe(result);
        // Unpacking may have stopped halfway, so whatever it left is removed along with the
        // archive.
        clearUpdateDir();
        onLoadingFailed();
        return;
    }
    qCDebug(lcUpdater) << "operator()"
                       << "asyncUnzip"
                       << "unzip complete";
    const auto stored = versionByBuild(m_loadingBuild);
    if (!stored) {
        clearUpdateDir();
        onLoadingFailed();
        return;
    }
    Proto::AppVersion version = *stored;
    version.setExtracted(true);
    // The row goes first, then the setting that Launcher reads, then the status: if the write
    // fails, this run announces no ready update.
    if (!store(version)) {
        clearUpdateDir();
        onLoadingFailed();
        return;
    }
    if (m_settings)
        m_settings->setReadyToUpdate(true);
    setStatus(ReadyToUpdate);
    qCDebug(lcUpdater) << "operator()"
                       << "Application ready to update"
                       << (m_settings && m_settings->readyToUpdate());
}

void ApplicationUpdater::cancelLoading()
{
    qCDebug(lcUpdater) << "cancelLoading";
    m_loader.cancelLoading();
}

void ApplicationUpdater::clearUpdateDir()
{
    qCDebug(lcUpdater) << "clearUpdateDir";
    QDir folder = QFileInfo(m_updateFilePath).absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files))
        folder.remove(name);
    // Without NoDotAndDotDot the list would hold ".." and the recursive removal would reach the
    // parent folder. The updates folder itself stays.
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(folder.absoluteFilePath(name)).removeRecursively();
}

void ApplicationUpdater::setNeedHardUpdate(bool needHardUpdate)
{
    if (m_needHardUpdate == needHardUpdate)
        return;
    m_needHardUpdate = needHardUpdate;
    emit needHardUpdateChanged(needHardUpdate);
}

// No signal: recordLatestBuild reads the value when the build number changes, so this must be set
// before setLatestBuild.
void ApplicationUpdater::setPlatformRequirements(const QString &platformRequirements)
{
    m_platformRequirements = platformRequirements;
}

void ApplicationUpdater::setUpdateDigest(const QString &sha256Hex)
{
    m_updateDigest = sha256Hex;
}

void ApplicationUpdater::setUpdateUrl(const QString &updateUrl)
{
    // The signal makes the loader ask for the size, so an unchanged URL causes no new request.
    if (m_updateUrl == updateUrl)
        return;
    m_updateUrl = updateUrl;
    emit updateUrlChanged(updateUrl);
}

void ApplicationUpdater::setLatestVersion(const QString &latestVersion)
{
    if (m_latestVersion == latestVersion)
        return;
    m_latestVersion = latestVersion;
    emit latestVersionChanged(latestVersion);
}

void ApplicationUpdater::setLatestBuild(int latestBuild)
{
    // A notice that repeats the current number stops here and reaches no database code.
    if (m_latestBuild == latestBuild)
        return;
    m_latestBuild = latestBuild;
    emit latestBuildChanged(latestBuild);
}

void ApplicationUpdater::setStatus(UpdateStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void ApplicationUpdater::setAutoUpdate(bool autoUpdate)
{
    if (m_autoUpdate == autoUpdate)
        return;
    m_autoUpdate = autoUpdate;
    emit autoUpdateChanged(autoUpdate);
}

void ApplicationUpdater::setUpdateSize(qint64 updateSize)
{
    if (m_updateSize == updateSize)
        return;
    m_updateSize = updateSize;
    emit updateSizeChanged(updateSize);
}

void ApplicationUpdater::setMinimumSupportedSystemVersion(const QString &version)
{
    if (m_minimumSupportedSystemVersion == version)
        return;
    m_minimumSupportedSystemVersion = version;
    qCDebug(lcUpdater) << "setMinimumSupportedSystemVersion" << version;
    emit minimumSupportedSystemVersionChanged(version);
}

// checkLatestVersion resets this to false, so the next answer signals again even when it announces
// nothing new.
void ApplicationUpdater::setVersionCheckAnswered(bool answered)
{
    if (m_versionCheckAnswered == answered)
        return;
    m_versionCheckAnswered = answered;
    emit versionCheckAnsweredChanged(answered);
}

// The value starts as false, so a first result of unsupported emits nothing.
void ApplicationUpdater::setIsSystemVersionSupported(bool supported)
{
    if (m_isSystemVersionSupported == supported)
        return;
    m_isSystemVersionSupported = supported;
    qCDebug(lcUpdater) << "setIsSystemVersionSupported" << supported;
    emit isSystemVersionSupportedChanged(supported);
}

} // namespace core
