#include "rig/QuickTestRunner.h"

#include "app/updater/ApplicationUpdater.h"
#include "app/updater/UpdateSettings.h"
#include "fakes/FakeApp.h"
#include "support/PythonScript.h"
#include "support/PythonServer.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <memory>

namespace {

class HarnessUpdateSettings : public core::UpdateSettings
{
public:
    bool autoUpdate() const override { return false; }
    bool readyToUpdate() const override { return m_ready; }
    void setReadyToUpdate(bool ready) override { m_ready = ready; }

private:
    bool m_ready = false;
};

// The harness of the real-updater tests: the update packages of the updater's own tests served
// over HTTPS from this machine, with a certificate of a test root that the process trusts (the
// checks stay on), and a real core::ApplicationUpdater over a new data root for each test,
// which it makes App.updater.
class RealUpdaterHarness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString error READ error CONSTANT)

public:
    RealUpdaterHarness(const quicktest::Seams &seams, QObject *parent)
        : QObject(parent), m_app(seams.app)
    {
        const PythonScript::Result made = PythonScript::run(
            {QStringLiteral(VORLANE_UPDATER_TESTS_DIR "/make_packages.py"), m_served.path(),
             m_served.filePath(QStringLiteral("outside.txt"))});
        if (!made.ok) {
            m_error = made.error;
            return;
        }
        m_digests = QJsonDocument::fromJson(made.output).object();
        const QByteArray line = m_server.start(
            QStringLiteral(VORLANE_UPDATER_TESTS_DIR "/update_server.py"),
            {m_served.path(), QStringLiteral("--tls"), m_certificates.path()}, &m_error);
        const QJsonObject ports = QJsonDocument::fromJson(line).object();
        m_port = ports.value(QStringLiteral("https")).toInt();
        if (!m_port) {
            m_error += QStringLiteral(" no port in: ") + QString::fromUtf8(line);
            return;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(ports.value(QStringLiteral("root_ca")).toString());
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    // Empty when the packages and the server are ready.
    QString error() const { return m_error; }

    // A new updater, with nothing stored, in place of App.updater.
    Q_INVOKABLE void freshUpdater()
    {
        // The documents never meet a missing updater: the old one goes once the new one is in.
        auto root = std::make_unique<QTemporaryDir>();
        auto database = dwel::persistor::PersistorDatabase::createDatabase(
            root->filePath(QStringLiteral("app.sqlite")));
        database->open();
        auto updater
            = std::make_unique<core::ApplicationUpdater>(database, &m_settings, root->path());
        m_app->setProperty("updater", QVariant::fromValue<QObject *>(updater.get()));
        m_updater = std::move(updater);
        m_database = std::move(database);
        m_root = std::move(root);
    }

    // Announces build 300 at path of the HTTPS server with the digest of good.zip, as the
    // messenger hands on an update notice.
    Q_INVOKABLE void announce(const QString &path, bool required)
    {
        m_updater->setNeedHardUpdate(required);
        m_updater->setPlatformRequirements(QString());
        m_updater->setUpdateDigest(m_digests.value(QStringLiteral("good.zip")).toString());
        m_updater->setUpdateUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
        m_updater->setLatestVersion(QStringLiteral("2.300"));
        m_updater->setLatestBuild(300);
    }

    // The size of a served package.
    Q_INVOKABLE qint64 packageSize(const QString &name) const
    {
        return QFileInfo(m_served.filePath(name)).size();
    }

private:
    FakeApp *m_app;
    QTemporaryDir m_served;
    QTemporaryDir m_certificates;
    QJsonObject m_digests;
    PythonServer m_server;
    int m_port = 0;
    QString m_error;
    HarnessUpdateSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_root;
    dwel::persistor::PersistorDatabasePtr m_database;
    std::unique_ptr<core::ApplicationUpdater> m_updater;
};

QObject *makeUpdaterHarness(const quicktest::Seams &seams, QObject *parent)
{
    return new RealUpdaterHarness(seams, parent);
}

} // namespace

VORLANE_QUICK_TEST_WITH_HARNESS(RealUpdaterQuickTest, "realupdater", Offscreen, Fakes, Memory,
                                nullptr, makeUpdaterHarness)

#include "RealUpdaterQuickTest.moc"
