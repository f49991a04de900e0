#pragma once

#include "app/updater/ApplicationUpdateLoader.h"
#include "app/updater/UpdatePackage.h"

#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"
#include "proto/appversion.qpb.h"

#include <QObject>
#include <QString>

namespace core {

class UpdateSettings;

// The state of the update package. Every announced build is one row of the "appVersions" table
// of the application database; at construction the newest row (greatest appVersionId) decides
// the status: Latest when its build is not newer than the running one, ReadyToUpdate when it was
// unpacked and its archive is still there, UpdateAvailable otherwise. "application.readyToUpdate"
// is written to match, and the updates folder is emptied unless an update is ready.
//
// A download (startLoading) is tied to the build announced at that moment: when it finishes the
// archive is checked against that build's SHA-256 digest (setUpdateDigest, from the update notice
// of the authenticated server API), its entries are checked, and only then is it unpacked in the
// updates folder on a pool thread; that build's row is marked loaded and extracted. A package
// without a digest, with another digest, with unsafe entries, whose build has no stored row, or
// that unzip does not unpack is never marked ready: the status becomes DownloadingError,
// loadingError() is emitted, and the folder is emptied.
//
// checkLatestVersion() asks the messenger for a fetch, whose answer carries the notice; the
// messenger sets versionCheckAnswered once the server answered.
//
// The messenger calls, for each notice: setNeedHardUpdate, setPlatformRequirements,
// setUpdateDigest, setUpdateUrl, setLatestVersion, setLatestBuild (last: a new build number is
// recorded then). Setters store and signal only on change. GUI thread; settings not owned.
class ApplicationUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool needHardUpdate READ needHardUpdate NOTIFY needHardUpdateChanged)
    Q_PROPERTY(UpdateStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(int latestBuild READ latestBuild NOTIFY latestBuildChanged)
    Q_PROPERTY(bool autoUpdate READ autoUpdate NOTIFY autoUpdateChanged)
    Q_PROPERTY(qlonglong updateSize READ updateSize NOTIFY updateSizeChanged)
    Q_PROPERTY(QString minimumSupportedSystemVersion READ minimumSupportedSystemVersion NOTIFY
                   minimumSupportedSystemVersionChanged)
    Q_PROPERTY(bool isSystemVersionSupported READ isSystemVersionSupported NOTIFY
                   isSystemVersionSupportedChanged)
    Q_PROPERTY(
        bool versionCheckAnswered READ versionCheckAnswered NOTIFY versionCheckAnsweredChanged)

public:
    enum UpdateStatus {
        Latest = 0,
        Checking = 1,
        UpdateAvailable = 2,
        Downloading = 3,
        Extracting = 4,
        ReadyToUpdate = 5,
        DownloadingError = 6,
    };
    Q_ENUM(UpdateStatus)

    ApplicationUpdater(dwel::persistor::PersistorDatabasePtr database, UpdateSettings *settings,
                       const QString &dataRoot, QObject *parent = nullptr);

    // The build number of this program.
    static int runningBuild();

    bool needHardUpdate() const { return m_needHardUpdate; }
    UpdateStatus status() const { return m_status; }
    bool autoUpdate() const { return m_autoUpdate; }
    int latestBuild() const { return m_latestBuild; }
    QString latestVersion() const { return m_latestVersion; }
    QString updateUrl() const { return m_updateUrl; }
    QString updateDigest() const { return m_updateDigest; }
    qint64 updateSize() const { return m_updateSize; }
    QString platformRequirements() const { return m_platformRequirements; }
    QString minimumSupportedSystemVersion() const { return m_minimumSupportedSystemVersion; }
    bool isSystemVersionSupported() const { return m_isSystemVersionSupported; }
    // The server answered since the last checkLatestVersion(): what it announced is known.
    bool versionCheckAnswered() const { return m_versionCheckAnswered; }
    QString updateFilePath() const { return m_updateFilePath; }
    dwel::persistor::PersistorPtr persistor() const { return m_persistor; }

    void setNeedHardUpdate(bool needHardUpdate);
    void setPlatformRequirements(const QString &platformRequirements);
    // The archive's SHA-256 in hex, as the update notice gives it.
    void setUpdateDigest(const QString &sha256Hex);
    void setUpdateUrl(const QString &updateUrl);
    void setLatestVersion(const QString &latestVersion);
    void setLatestBuild(int latestBuild);
    void setStatus(UpdateStatus status);
    void setAutoUpdate(bool autoUpdate);
    void setUpdateSize(qint64 updateSize);
    void setMinimumSupportedSystemVersion(const QString &version);
    void setIsSystemVersionSupported(bool supported);
    void setVersionCheckAnswered(bool answered);

    Q_INVOKABLE void startLoading();
    Q_INVOKABLE void cancelLoading();

signals:
    void needHardUpdateChanged(bool newNeedHardUpdate);
    void statusChanged(core::ApplicationUpdater::UpdateStatus status);
    void latestBuildChanged(int latestBuild);
    void latestVersionChanged(QString latestVersion);
    void updateUrlChanged(QString updateUrl);
    void autoUpdateChanged(bool autoUpdate);
    void updateSizeChanged(qlonglong updateSize);
    void minimumSupportedSystemVersionChanged(QString);
    void isSystemVersionSupportedChanged(bool);
    void versionCheckAnsweredChanged(bool answered);
    void progressChanged(qlonglong bytesLoaded, qlonglong bytesTotal);
    void loadingError();
    void checkLatestVersion();

private:
    void initPersistor();
    void getUpdateInfoFromDatabase();
    QSharedPointer<Proto::AppVersion> latestVersionFromDb() const;
    QSharedPointer<Proto::AppVersion> versionByBuild(qint64 buildNumber) const;
    bool store(const Proto::AppVersion &version);
    void recordLatestBuild();
    void clearUpdateDir();
    void applyPlatformRequirements();
    void onLoadingFinished();
    void onLoadingFailed();
    void asyncUnzip(const QString &path, const QString &sha256Hex);
    void onUnzipFinished(UpdatePackage::Result result);

    bool m_needHardUpdate = false;
    UpdateStatus m_status = Latest;
    bool m_autoUpdate = false;
    int m_latestBuild = 0;
    QString m_latestVersion;
    QString m_updateUrl;
    QString m_updateDigest;
    qint64 m_updateSize = 0;
    QString m_platformRequirements;
    QString m_minimumSupportedSystemVersion;
    bool m_isSystemVersionSupported = false;
    bool m_versionCheckAnswered = false;
    dwel::persistor::PersistorDatabasePtr m_database;
    dwel::persistor::PersistorPtr m_persistor;
    UpdateSettings *m_settings;
    QString m_updateFilePath;
    ApplicationUpdateLoader m_loader;
    qint64 m_loadingBuild = 0; // the build whose archive is being downloaded or unpacked
};

} // namespace core
