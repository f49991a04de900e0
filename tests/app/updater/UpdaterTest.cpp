/*
 * Follows an update from its announcement through download, digest check and unpacking to the
 * state found after a restart. initTestCase has Python scripts build the packages and serve them
 * over local HTTP; later tests use the resulting port and digests. Tests of the updater build a
 * Fixture, whose database, settings and folder outlive the updaters made from it, so making a
 * second updater stands for a restart. Downloads run asynchronously, so those tests wait for a
 * final status before they look at rows, flags and files. The loader, the version comparison, the
 * entry name check and unzip are also tested directly.
 */
#include "app/updater/ApplicationUpdateLoader.h"
#include "app/updater/ApplicationUpdater.h"
#include "app/updater/PlatformRequirements.h"
#include "app/updater/Unzip.h"
#include "app/updater/UpdateArchive.h"
#include "app/updater/UpdateSettings.h"

#include "persistor/QProtobufPersistObject.h"
#include "support/PythonScript.h"
#include "support/PythonServer.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using core::ApplicationUpdater;
using dwel::persistor::PersistorDatabase;
using dwel::persistor::QProtobufPersistObject;

namespace {

class FakeUpdateSettings : public core::UpdateSettings
{
public:
    bool autoUpdate() const override { return m_autoUpdate; }
    bool readyToUpdate() const override { return m_ready; }
    void setReadyToUpdate(bool ready) override { m_ready = ready; }

    bool m_autoUpdate = false;
    bool m_ready = true; // the updater must write it at construction
};

// One data root with its application database, as the application object would give them.
struct Fixture
{
    Fixture()
    {
        database = PersistorDatabase::createDatabase(root.filePath(u"app.sqlite"_s));
        database->open();
    }

    // The updater is given the address of the fixture's settings, so the fixture must outlive it.
    // Repeated calls give new updaters over the same database and folder.
    std::unique_ptr<ApplicationUpdater> makeUpdater()
    {
        return std::make_unique<ApplicationUpdater>(database, &settings, root.path());
    }

    QString updates() const { return root.filePath(u"updates"_s); }

    // Declared first and therefore destroyed last, so the fixture lets go of its database pointer
    // before the folder that holds the file is deleted.
    QTemporaryDir root;
    dwel::persistor::PersistorDatabasePtr database;
    FakeUpdateSettings settings;
};

// One flag sets both loaded and extracted, so these rows cannot describe a package that was
// downloaded but not unpacked. The version text comes from the build: 260 gives "2.260".
Proto::AppVersion row(qint64 id, qint64 build, bool extracted)
{
    Proto::AppVersion version;
    version.setAppVersionId(id);
    version.setBuildNumber(build);
    version.setVersion(u"2.%1"_s.arg(build));
    version.setUrl(u"http://127.0.0.1:9/none"_s);
    version.setLoaded(extracted);
    version.setExtracted(extracted);
    return version;
}

// Sorts by id so that tests can index the rows without relying on the order load() returns them
// in. at(0) is the row with the smallest id.
QList<Proto::AppVersion> rows(const ApplicationUpdater &updater)
{
    QList<Proto::AppVersion> result;
    for (const auto &object : updater.persistor()->load())
        result << *QProtobufPersistObject::cast<Proto::AppVersion>(object);
    std::sort(result.begin(), result.end(),
              [](const auto &a, const auto &b) { return a.appVersionId() < b.appVersionId(); });
    return result;
}

QStringList filesUnder(const QString &folder)
{
    QStringList found;
    // Hidden entries are included because .keep must be seen, and System adds special files and
    // broken links, so leftovers of that kind would show up too. Paths are relative to the folder
    // and sorted, which makes the result comparable with a fixed list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Writes the file and the folders it needs.
void placeFile(const QString &path, const QByteArray &bytes = "x")
{
    // A failing QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, bytes));
}

// Plays one update notice. The build number is set last, so that version, URL, digest and the
// required flag are in place when the updater learns of the new build. Setting a URL alone creates
// no row, as downloadWithoutARowFails shows.
void announce(ApplicationUpdater &updater, int build, const QString &url, const QString &digest,
              bool required = false)
{
    updater.setNeedHardUpdate(required);
    updater.setPlatformRequirements(u"{\"os_version_string\":\"macOS 13\",\"version_major\":13}"_s);
    updater.setUpdateDigest(digest);
    updater.setUpdateUrl(url);
    updater.setLatestVersion(u"2.%1"_s.arg(build));
    updater.setLatestBuild(build);
}

// Failure counts as final too, so a wait ends as soon as a download fails instead of using up its
// timeout, and the comparison after it reports the real status.
bool isFinal(ApplicationUpdater::UpdateStatus status)
{
    return status == ApplicationUpdater::ReadyToUpdate
        || status == ApplicationUpdater::DownloadingError;
}

} // namespace

// Qt Test runs initTestCase before the other slots, and a slot whose name ends in _data fills the
// table for the slot it is named after. The packages, digests and server are made once and shared;
// apart from initTestCase, the tests only read them.
class UpdaterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startUpState_data();
    void startUpState();
    void noticesRecordEachBuildOnce();
    void mandatoryNoticeKeepsTheStatus();
    void autoUpdateStartsTheDownload();
    void platformRequirements_data();
    void platformRequirements();

    void downloadOutcome_data();
    void downloadOutcome();
    void downloadedBuildIsTheOneMarked();
    void readyPackageSurvivesARestart();
    void cancelEndsInUpdateAvailable();
    void downloadWithoutARowFails();
    void sizeQuery_data();
    void sizeQuery();
    void loaderFailures_data();
    void loaderFailures();

    void archiveEntryNames_data();
    void archiveEntryNames();
    void unzipReportsFailure();

private:
    // Usable only after initTestCase has stored the port, which the server reports when it starts.
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(QString::fromLatin1(m_port), path);
    }

    QTemporaryDir m_served;
    // Holds the target path of the package entry with an absolute name. downloadOutcome checks
    // that no file turns up there.
    QTemporaryDir m_outside;
    QJsonObject m_digests;
    // Declared after m_served, so it is destroyed before the folder whose files it serves.
    PythonServer m_server;
    QByteArray m_port;
};

void UpdaterTest::initTestCase()
{
    // The empty u"" in front of the macro makes the joined literal a UTF-16 one, as the _s suffix
    // needs here. The script receives the folder to fill and the path for the absolute entry, and
    // prints a JSON object that maps package names to digests.
    const PythonScript::Result made
        = PythonScript::run({u"" VORLANE_TESTS_DIR "/app/updater/make_packages.py"_s,
                             m_served.path(), m_outside.filePath(u"abs-escaped.txt"_s)});
    QVERIFY2(made.ok, qPrintable(made.error));
    m_digests = QJsonDocument::fromJson(made.output).object();
    // Output that is not JSON would parse to an empty object, and later lookups would then quietly
    // give empty digests. This stops the run first.
    QVERIFY(m_digests.contains(u"good.zip"_s));
    QString error;
    m_port = m_server.start(u"" VORLANE_TESTS_DIR "/app/updater/update_server.py"_s,
                            {m_served.path()}, &error);
    // An empty port is how start() reports failure, with the reason in error.
    QVERIFY2(!m_port.isEmpty(), qPrintable(error));
}

void UpdaterTest::startUpState_data()
{
    QTest::addColumn<QList<Proto::AppVersion>>("stored");
    QTest::addColumn<bool>("archivePresent");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("folderKept");

    using U = ApplicationUpdater;
    const QList<Proto::AppVersion> none;
    // Without a stored row nothing vouches for the files on disk, so they are cleared even though
    // the archive is there.
    QTest::newRow("empty table") << none << true << int(U::Latest) << false;
    QTest::newRow("newer build unpacked")
        << QList {row(1000, 260, true)} << true << int(U::ReadyToUpdate) << true;
    // The row says the build was unpacked, but without its archive that is not enough: the update
    // goes back to being available and the unpacked folder is removed.
    QTest::newRow("newer build unpacked, archive gone")
        << QList {row(1000, 260, true)} << false << int(U::UpdateAvailable) << false;
    QTest::newRow("newer build not unpacked")
        << QList {row(1000, 260, false)} << true << int(U::UpdateAvailable) << false;
    // These cases take 259 as the running build: 260 counts as newer, while 259 and 250 do not.
    QTest::newRow("running build")
        << QList {row(1000, 259, true)} << true << int(U::Latest) << false;
    // The row with the greatest id decides, not the one with the greatest build. Here id 2000
    // holds build 250, so build 300 under id 1000 is ignored. The next case swaps the builds and
    // also stores id 2000 first, so insertion order cannot be what decides.
    QTest::newRow("greatest id decides: old build")
        << QList {row(1000, 300, true), row(2000, 250, true)} << true << int(U::Latest) << false;
    QTest::newRow("greatest id decides: new build")
        << QList {row(2000, 300, true), row(1000, 250, true)} << true << int(U::ReadyToUpdate)
        << true;
}

void UpdaterTest::startUpState()
{
    QFETCH(QList<Proto::AppVersion>, stored);
    QFETCH(bool, archivePresent);
    QFETCH(int, status);
    QFETCH(bool, folderKept);

    Fixture fixture;
    {
        // This updater only lends its persistor for writing the rows. It is gone before the files
        // are placed, so its own start-up cleaning cannot remove them.
        auto seed = fixture.makeUpdater();
        for (const Proto::AppVersion &version : stored)
            QVERIFY(seed->persistor()->persist({QProtobufPersistObject::create(version)}));
    }
    if (archivePresent)
        placeFile(fixture.updates() + u"/vorlane.zip"_s);
    placeFile(fixture.updates() + u"/Vorlane/app.bin"_s);
    // Expected to survive in every case, so the cleaning must leave this file alone even when it
    // clears the rest.
    placeFile(fixture.updates() + u"/.keep"_s);

    auto updater = fixture.makeUpdater();
    QCOMPARE(int(updater->status()), status);
    QCOMPARE(fixture.settings.readyToUpdate(), status == ApplicationUpdater::ReadyToUpdate);
    QStringList expected {u".keep"_s};
    // The sort goes by character code, which puts '.' first and the capital V before the small v.
    if (folderKept)
        expected = QStringList {u".keep"_s, u"Vorlane/app.bin"_s, u"vorlane.zip"_s};
    QCOMPARE(filesUnder(fixture.updates()), expected);
    QCOMPARE(updater->updateSize(), qint64(0)); // no size query for a stored version
}

void UpdaterTest::noticesRecordEachBuildOnce()
{
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy statuses(updater.get(), &ApplicationUpdater::statusChanged);
    announce(*updater, 300, url(u"/files/good.zip"_s), QString());
    QCOMPARE(updater->status(), ApplicationUpdater::UpdateAvailable);
    QCOMPARE(rows(*updater).size(), 1);
    // Reading the row back shows that version and URL were taken from the setters called before
    // the build number.
    const Proto::AppVersion stored = rows(*updater).first();
    QCOMPARE(stored.buildNumber(), 300);
    QCOMPARE(stored.version(), u"2.300"_s);
    QCOMPARE(stored.url(), url(u"/files/good.zip"_s));
    QVERIFY(!stored.loaded() && !stored.extracted());

    // Set back to Latest so that the next new build causes a status change that can be counted.
    // Build 301 gives one change and the repeated 300 gives none, hence 1 change and 2 rows.
    updater->setStatus(ApplicationUpdater::Latest);
    statuses.clear();
    announce(*updater, 301, url(u"/files/good.zip"_s), QString());
    announce(*updater, 300, url(u"/files/good.zip"_s), QString()); // known build: nothing
    QCOMPARE(rows(*updater).size(), 2);
    // A later notice gets a greater id, and start-up relies on that when it picks the row with the
    // greatest id.
    QVERIFY(rows(*updater).at(1).appVersionId() > rows(*updater).at(0).appVersionId());
    QCOMPARE(statuses.count(), 1);
}

void UpdaterTest::mandatoryNoticeKeepsTheStatus()
{
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy hard(updater.get(), &ApplicationUpdater::needHardUpdateChanged);
    announce(*updater, 400, url(u"/files/good.zip"_s), QString(), true);
    // An ordinary notice would move the status to UpdateAvailable. A required one is told through
    // needHardUpdateChanged and the row's flag, and leaves the status as it was.
    QCOMPARE(updater->status(), ApplicationUpdater::Latest);
    QCOMPARE(hard.count(), 1);
    QVERIFY(rows(*updater).first().required());
}

void UpdaterTest::autoUpdateStartsTheDownload()
{
    Fixture fixture;
    fixture.settings.m_autoUpdate = true;
    auto updater = fixture.makeUpdater();
    QVERIFY(updater->autoUpdate());
    QSignalSpy statuses(updater.get(), &ApplicationUpdater::statusChanged);
    announce(*updater, 300, url(u"/files/good.zip"_s), m_digests.value(u"good.zip"_s).toString());
    // Checked without waiting: both changes must have been signalled by the time announce()
    // returns. The count is a lower bound because further changes may follow.
    QVERIFY(statuses.count() >= 2);
    QCOMPARE(statuses.at(0).first().value<ApplicationUpdater::UpdateStatus>(),
             ApplicationUpdater::UpdateAvailable);
    QCOMPARE(statuses.at(1).first().value<ApplicationUpdater::UpdateStatus>(),
             ApplicationUpdater::Downloading);
    QTRY_VERIFY_WITH_TIMEOUT(isFinal(updater->status()), 60000);
    QCOMPARE(updater->status(), ApplicationUpdater::ReadyToUpdate);
}

void UpdaterTest::platformRequirements_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("micro");
    QTest::addColumn<bool>("supported");

    const QString v13 = u"{\"version_major\":13,\"version_minor\":0,\"version_micro\":0}"_s;
    const QString v1301 = u"{\"version_major\":13,\"version_minor\":0,\"version_micro\":1}"_s;
    QTest::newRow("13.0.0 on 13.0.0") << v13 << 13 << 0 << 0 << true;
    QTest::newRow("13.0.0 on 14.1.0") << v13 << 14 << 1 << 0 << true;
    // The parts are compared in order, so a smaller major fails although 7 and 6 are greater than
    // the required zeros. In the same way 13.1.0 meets 13.0.1, because the minor part settles it
    // before the micro part is reached.
    QTest::newRow("13.0.0 on 12.7.6") << v13 << 12 << 7 << 6 << false;
    QTest::newRow("13.0.1 on 13.0.0") << v1301 << 13 << 0 << 0 << false;
    QTest::newRow("13.0.1 on 13.1.0") << v1301 << 13 << 1 << 0 << true;
    // Text that does not parse asks for nothing, so even version 0.0.0 meets it.
    QTest::newRow("not JSON means 0.0.0") << u"macOS 13"_s << 0 << 0 << 0 << true;
}

void UpdaterTest::platformRequirements()
{
    QFETCH(QString, json);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, micro);
    QFETCH(bool, supported);
    const core::PlatformRequirements requirements = core::PlatformRequirements::parse(json);
    QCOMPARE(requirements.isMetBy(major, minor, micro), supported);
    // This program does not run on the system the versions are written for.
    QVERIFY(requirements.isMetByRunningSystem());
}

void UpdaterTest::downloadOutcome_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("digestOf"); // the file whose digest the notice announces
    QTest::addColumn<bool>("ready");

    QTest::newRow("good package") << u"/files/good.zip"_s << u"good.zip"_s << true;
    // The package itself is good, but the announced digest belongs to another file, so only the
    // digest check can refuse it.
    QTest::newRow("wrong digest") << u"/files/good.zip"_s << u"traversal.zip"_s << false;
    // The empty key is not in m_digests, so the notice carries an empty digest. That must count as
    // a mismatch, not as permission to skip the check.
    QTest::newRow("no digest announced") << u"/files/good.zip"_s << QString() << false;
    QTest::newRow("truncated download") << u"/truncated/good.zip"_s << u"good.zip"_s << false;
    // For this and the other packages with bad entries the announced digest is the right one, so
    // the refusal has to come from looking at the archive.
    QTest::newRow("parent folder entry")
        << u"/files/traversal.zip"_s << u"traversal.zip"_s << false;
    QTest::newRow("nested parent folder entry")
        << u"/files/nested-traversal.zip"_s << u"nested-traversal.zip"_s << false;
    QTest::newRow("absolute entry") << u"/files/absolute.zip"_s << u"absolute.zip"_s << false;
    // Builds one case per number, for example symlink-3.zip. A link entry must be refused whatever
    // number its package was made with.
    for (const int host : {3, 2, 5, 16, 30}) {
        const QString name = u"symlink-%1.zip"_s.arg(host);
        QTest::addRow("symbolic link entry, host %d", host) << u"/files/"_s + name << name << false;
    }
    QTest::newRow("not an archive") << u"/files/garbage.zip"_s << u"garbage.zip"_s << false;
    QTest::newRow("not found") << u"/files/missing.zip"_s << u"good.zip"_s << false;
}

void UpdaterTest::downloadOutcome()
{
    QFETCH(QString, path);
    QFETCH(QString, digestOf);
    QFETCH(bool, ready);

    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy errors(updater.get(), &ApplicationUpdater::loadingError);
    announce(*updater, 300, url(path), m_digests.value(digestOf).toString());
    updater->startLoading();
    QTRY_VERIFY_WITH_TIMEOUT(isFinal(updater->status()), 60000);
    QTest::qWait(100); // a late second error report must not change the outcome
    QCOMPARE(updater->status(),
             ready ? ApplicationUpdater::ReadyToUpdate : ApplicationUpdater::DownloadingError);
    QCOMPARE(fixture.settings.readyToUpdate(), ready);
    // A success reports no error at all, and a failure must report at least one.
    QCOMPARE(errors.isEmpty(), ready);
    const Proto::AppVersion stored = rows(*updater).first();
    QCOMPARE(stored.extracted(), ready);

    const QStringList unpacked = filesUnder(fixture.updates());
    if (ready) {
        // The archive stays next to the unpacked files because start-up needs both to call the
        // update ready.
        QCOMPARE(unpacked,
                 (QStringList {u"Vorlane/app.bin"_s, u"Vorlane/lib/core.so"_s, u"vorlane.zip"_s}));
    } else {
        // At most the failed download itself, which the next start-up clears.
        QVERIFY2(unpacked.isEmpty() || unpacked == QStringList {u"vorlane.zip"_s},
                 qPrintable(unpacked.join(u", "_s)));
    }
    // Looks in the places where an escaping entry could land: the data root, the absolute path
    // given to the package script, and /tmp.
    QCOMPARE(filesUnder(fixture.root.path()).filter(u"escaped"_s), QStringList());
    QVERIFY(!QFile::exists(m_outside.filePath(u"abs-escaped.txt"_s)));
    QVERIFY(!QFile::exists(u"/tmp/escaped.txt"_s));
}

// A newer notice during the download does not get the flags of the build that was downloaded.
void UpdaterTest::downloadedBuildIsTheOneMarked()
{
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    // The slow address keeps build 300 in transfer while the notice for 301 arrives; the status
    // check below confirms that the download is running by then.
    announce(*updater, 300, url(u"/slow/good.zip"_s), m_digests.value(u"good.zip"_s).toString());
    updater->startLoading();
    QCOMPARE(updater->status(), ApplicationUpdater::Downloading);
    announce(*updater, 301, url(u"/files/other.zip"_s), QString());
    QTRY_VERIFY_WITH_TIMEOUT(isFinal(updater->status()), 60000);
    QCOMPARE(updater->status(), ApplicationUpdater::ReadyToUpdate);
    const QList<Proto::AppVersion> stored = rows(*updater);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).buildNumber(), 300);
    // The flags belong to the build whose download was started, even though 301 is the latest
    // build when it ends. Marking 301 would make the next start-up take the files of 300 for it.
    QVERIFY(stored.at(0).loaded() && stored.at(0).extracted());
    QCOMPARE(stored.at(1).buildNumber(), 301);
    QVERIFY(!stored.at(1).loaded() && !stored.at(1).extracted());
}

void UpdaterTest::readyPackageSurvivesARestart()
{
    Fixture fixture;
    {
        auto updater = fixture.makeUpdater();
        announce(*updater, 300, url(u"/files/good.zip"_s),
                 m_digests.value(u"good.zip"_s).toString());
        updater->startLoading();
        QTRY_VERIFY_WITH_TIMEOUT(isFinal(updater->status()), 60000);
        QCOMPARE(updater->status(), ApplicationUpdater::ReadyToUpdate);
    }
    // Cleared by hand, so the true value checked below can only come from the restarted updater.
    fixture.settings.m_ready = false;
    auto restarted = fixture.makeUpdater();
    QCOMPARE(restarted->status(), ApplicationUpdater::ReadyToUpdate);
    QVERIFY(fixture.settings.readyToUpdate());
    // Nothing was announced to this updater, so the build and the digest must have been read from
    // the stored row.
    QCOMPARE(restarted->latestBuild(), 300);
    QCOMPARE(restarted->updateDigest(), m_digests.value(u"good.zip"_s).toString());
    QVERIFY(filesUnder(fixture.updates()).contains(u"Vorlane/app.bin"_s));
}

void UpdaterTest::cancelEndsInUpdateAvailable()
{
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy statuses(updater.get(), &ApplicationUpdater::statusChanged);
    QSignalSpy progress(updater.get(), &ApplicationUpdater::progressChanged);
    announce(*updater, 300, url(u"/slow/good.zip"_s), m_digests.value(u"good.zip"_s).toString());
    updater->startLoading();
    // Waits for the first progress signal, so the cancel meets a transfer under way and not one
    // that has yet to begin.
    QVERIFY(progress.wait(30000));
    QSignalSpy errors(updater.get(), &ApplicationUpdater::loadingError);
    updater->cancelLoading();
    // No wait before this check: cancelLoading() must have settled the status when it returns.
    QCOMPARE(updater->status(), ApplicationUpdater::UpdateAvailable);
    // A cancel is no failure: the mandatory flow would take an error for one.
    QCOMPARE(errors.count(), 0);
    // Goes through the whole history, since a brief DownloadingError would not show in the last
    // status.
    for (const QList<QVariant> &change : statuses)
        QVERIFY(change.first().value<ApplicationUpdater::UpdateStatus>()
                != ApplicationUpdater::DownloadingError);
    // The partly written archive must be gone as well, so that it is not taken for a finished
    // download.
    QVERIFY(!QFile::exists(updater->updateFilePath()));
    QTest::qWait(1500); // the rest of the slow answer never arrives
    QCOMPARE(updater->status(), ApplicationUpdater::UpdateAvailable);
    QVERIFY(!rows(*updater).first().loaded());
    QVERIFY(!fixture.settings.readyToUpdate());
}

// A download of a build that has no stored row (none was ever announced) fails instead of
// staying in Downloading.
void UpdaterTest::downloadWithoutARowFails()
{
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy errors(updater.get(), &ApplicationUpdater::loadingError);
    // Only the URL is set. Without a build number no row is made, so the finished download has
    // nothing to be recorded in.
    updater->setUpdateUrl(url(u"/files/good.zip"_s));
    updater->startLoading();
    QCOMPARE(updater->status(), ApplicationUpdater::Downloading);
    QTRY_VERIFY_WITH_TIMEOUT(isFinal(updater->status()), 60000);
    QCOMPARE(updater->status(), ApplicationUpdater::DownloadingError);
    // Exactly one report is expected, so one failure is not signalled twice.
    QCOMPARE(errors.count(), 1);
    QVERIFY(rows(*updater).isEmpty());
}

void UpdaterTest::sizeQuery_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qlonglong>("size"); // -1: no sizeChanged

    // 104857600 is 100 * 1024 * 1024, still within the range of a 32-bit int but carried as a
    // 64-bit value throughout.
    QTest::newRow("large archive") << u"/big"_s << qlonglong(104857600);
    QTest::newRow("real archive") << u"/files/garbage.zip"_s << qlonglong(1000);
    QTest::newRow("no length") << u"/nolength"_s << qlonglong(-1);
}

void UpdaterTest::sizeQuery()
{
    QFETCH(QString, path);
    QFETCH(qlonglong, size);
    core::ApplicationUpdateLoader loader;
    QSignalSpy sizes(&loader, &core::ApplicationUpdateLoader::sizeChanged);
    loader.getUpdateSize(url(path));
    if (size < 0) {
        // The HEAD answer arrives; wait for a later request on the same server to be sure.
        loader.getUpdateSize(url(u"/big"_s));
        QVERIFY(sizes.wait(30000));
        QTest::qWait(500);
        // One signal with the size of /big means that the query without a length produced none.
        // Two signals, or another first value, would mean that it had.
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first().first().toLongLong(), 104857600);
        // The part that goes through the updater waits for a size signal, which this case would
        // not get.
        return;
    }
    QVERIFY(sizes.wait(30000));
    QCOMPARE(sizes.first().first().toLongLong(), size);

    // Through the updater: a new URL asks for its size.
    Fixture fixture;
    auto updater = fixture.makeUpdater();
    QSignalSpy updaterSizes(updater.get(), &ApplicationUpdater::updateSizeChanged);
    updater->setUpdateUrl(url(path));
    QVERIFY(updaterSizes.wait(30000));
    QCOMPARE(updater->updateSize(), size);
}

void UpdaterTest::loaderFailures_data()
{
    QTest::addColumn<QString>("path"); // empty: an empty URL; "::" a malformed one
    QTest::addColumn<bool>("writableFile");

    QTest::newRow("empty url") << QString() << true;
    QTest::newRow("malformed url") << u"::"_s << true;
    QTest::newRow("unwritable file") << u"/files/good.zip"_s << false;
}

// A download that fails or cannot be written ends in errorOccured, never in loadingFinished.
void UpdaterTest::loaderFailures()
{
    QFETCH(QString, path);
    QFETCH(bool, writableFile);
    QTemporaryDir folder;
    core::ApplicationUpdateLoader loader;
    // The parent folder does not exist, so the target file cannot be created although the address
    // itself is good.
    loader.setUpdateFilePath(writableFile ? folder.filePath(u"vorlane.zip"_s)
                                          : folder.filePath(u"missing-folder/vorlane.zip"_s));
    QSignalSpy started(&loader, &core::ApplicationUpdateLoader::loadingStarted);
    QSignalSpy finished(&loader, &core::ApplicationUpdateLoader::loadingFinished);
    QSignalSpy errors(&loader, &core::ApplicationUpdateLoader::errorOccured);
    // The empty and the malformed address are passed on as they are; with the server prefix they
    // would become valid URLs.
    const QString address = path.isEmpty() ? QString() : path == u"::"_s ? path : url(path);
    loader.startLoading(address);
    // loadingStarted is expected even when the address or file is unusable, and before
    // startLoading() returns, so a listener sees a start for the error that follows.
    QCOMPARE(started.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 30000);
    // Leaves time for a stray loadingFinished to arrive after the error.
    QTest::qWait(300);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!loader.isLoading());
}

void UpdaterTest::archiveEntryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    QTest::newRow("file") << u"Vorlane/app.bin"_s << true;
    // The slash at the end marks a folder entry and is accepted, while the empty component inside
    // "a//b" further down is not.
    QTest::newRow("folder") << u"Vorlane/lib/"_s << true;
    // Two dots count only as a whole component; within a longer name they are ordinary characters.
    QTest::newRow("dots inside a name") << u"Vorlane/a..b"_s << true;
    QTest::newRow("parent") << u"../x"_s << false;
    QTest::newRow("parent inside") << u"a/../../x"_s << false;
    QTest::newRow("parent at the end") << u"a/.."_s << false;
    QTest::newRow("current folder") << u"./x"_s << false;
    QTest::newRow("absolute") << u"/etc/passwd"_s << false;
    // Backslashes and drive letters are refused on every system, although a Unix file name may
    // contain them.
    QTest::newRow("backslash") << u"..\\x"_s << false;
    QTest::newRow("drive letter") << u"C:x"_s << false;
    QTest::newRow("empty component") << u"a//b"_s << false;
    QTest::newRow("control character") << u"a\nb"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void UpdaterTest::archiveEntryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(core::UpdateArchive::isSafeEntryName(name), safe);
}

void UpdaterTest::unzipReportsFailure()
{
    QTemporaryDir folder;
    // Works on a copy because unzip() unpacks into the archive's own folder; the served folder
    // stays as the other tests expect it.
    QVERIFY(QFile::copy(m_served.filePath(u"good.zip"_s), folder.filePath(u"p.zip"_s)));
    QVERIFY(utils::unzip(folder.filePath(u"p.zip"_s)));
    QVERIFY(QFile::exists(folder.filePath(u"Vorlane/lib/core.so"_s)));
    // Unpacking again overwrites without asking (no prompt, no standard input).
    QVERIFY(utils::unzip(folder.filePath(u"p.zip"_s)));

    QVERIFY(QFile::copy(m_served.filePath(u"garbage.zip"_s), folder.filePath(u"bad.zip"_s)));
    // A file that is no archive and a file that does not exist must both come back as false, since
    // the return value is what tells the caller that unpacking failed.
    QVERIFY(!utils::unzip(folder.filePath(u"bad.zip"_s)));
    QVERIFY(!utils::unzip(folder.filePath(u"missing.zip"_s)));
}

// The .moc file is included below because the Q_OBJECT class is defined in a .cpp file, so the
// generated code needs to see that definition.
VORLANE_TEST_MAIN(UpdaterTest)
#include "UpdaterTest.moc"
