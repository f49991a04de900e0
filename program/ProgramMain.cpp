#include "program/ProgramMain.h"

#include "foundation/BuildVersion.h"
#include "foundation/logger/Logger.h"
#include "foundation/network/ServerTrust.h"
#include "foundation/proxy/SpdlogQtBridge.h"
#include "messenger/Messenger.h"
#include "program/Application.h"
#include "program/CallPageShell.h"
#include "program/QmlTypes.h"
#include "program/QuitSignals.h"
#include "program/SingleInstance.h"
#include "program/VorlaneGuiApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSysInfo>
#include <QUrl>

#include <sys/stat.h>

namespace {

const QString kDefaultInstance = QStringLiteral("VorlaneDesktop");
constexpr int kMaxLogFileSize = 31457280;
constexpr int kLogFiles = 4;

constexpr QFileDevice::Permissions kOwnerOnlyFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Files of earlier versions were made readable by others; what this process makes is not
// (its umask). The account folders were always the owner's alone.
void restrictDataRoot(const QString &root)
{
    for (const QString &path : {root, root + QStringLiteral("/logs")}) {
        const QDir folder(path);
        if (!folder.exists())
            continue;
        QFile::setPermissions(path, kOwnerOnlyFolder);
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(file.filePath(), kOwnerOnlyFile);
    }
}

void setupLogging()
{
    const QString folder = Application::dataRootPath() + QStringLiteral("/logs");
    QDir(folder).mkpath(QStringLiteral("."));
    // Without a log folder that takes the file, the lines go to standard error, so a data root
    // that cannot be made or written is still reported.
    const QString path = folder + QStringLiteral("/vorlane.log");
    const bool writable = QFile(path).open(QIODevice::Append);
    dwel::logger::Logger *logger = dwel::logger::Logger::instance();
    logger->configure(writable ? dwel::logger::Logger::RotatingFile : dwel::logger::Logger::StdErr,
                      path, kMaxLogFileSize, kLogFiles, false);
    logger->setFilterRules(QStringLiteral("dwel.persistor.bind.debug=false\n"));
}

void fillRootContext(QQmlContext *context, Application *application)
{
    context->setContextProperty(QStringLiteral("isDebug"), QString());
    context->setContextProperty(QStringLiteral("qApp"), qGuiApp);
    // Device linking does not exist yet: this desktop is never the main device.
    const bool isMaster = false;
    qDebug().nospace() << "Is master: " << isMaster;
    context->setContextProperty(QStringLiteral("isMaster"), isMaster);
    const QString webrtcFile = application->dataRoot() + QStringLiteral("/webrtc.html");
    if (QFileInfo::exists(webrtcFile)) {
        qDebug() << "Using webrtc file:" << webrtcFile;
        context->setContextProperty(QStringLiteral("webrtcLocation"),
                                    QUrl::fromLocalFile(webrtcFile));
    } else {
        context->setContextProperty(QStringLiteral("webrtcLocation"),
                                    QStringLiteral("qrc:/webrtc.html"));
    }
    context->setContextProperty(QStringLiteral("qtApp"), qGuiApp);
}

} // namespace

int runProgram(int argc, char **argv, const std::function<void(Application *)> &started)
{
    // Everything of the data root (settings, databases, logs, keys) is the user's alone.
    ::umask(S_IRWXG | S_IRWXO);
    qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
    // Qt Multimedia's FFmpeg back-end crashes on machines without an audio device.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    initializeWebEngine();
    core::VorlaneGuiApplication app(argc, argv);
    // The window and the launcher badge are matched to the installed desktop file.
    core::VorlaneGuiApplication::setDesktopFileName(QStringLiteral("vorlane-desktop"));
    QuitSignals quitSignals;
    quitSignals.install();

    const QStringList arguments = QCoreApplication::arguments();
    const QString key = arguments.size() >= 2 ? arguments.at(1) : kDefaultInstance;
    SingleInstance instance(key);
    if (!instance.acquire()) {
        instance.activateFirstInstance();
        return 0;
    }
    // Only once this is the one instance: a second start that ends at once must not leave the
    // preload running on the thread pool as the application goes.
    dwel::network::preloadServerTrust();

    QCoreApplication::setOrganizationName(QStringLiteral("Vorlane"));
    QCoreApplication::setApplicationName(key);
    QCoreApplication::setApplicationVersion(QLatin1String(vorlane::build::version));
    restrictDataRoot(Application::dataRootPath());
    setupLogging();
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, &app,
        [] { dwel::logger::Logger::instance()->shutdown(); }, Qt::DirectConnection);
    client_proxy::installSpdlogQtBridge();

    qInfo().noquote() << "Starting" << QStringLiteral("\"%1\"").arg(key) << "version"
                      << QStringLiteral("\"%1\"").arg(QCoreApplication::applicationVersion())
                      << "build" << vorlane::build::buildNumber;
    qInfo() << QSysInfo::prettyProductName() << QSysInfo::currentCpuArchitecture()
            << QSysInfo::kernelType() << QSysInfo::kernelVersion();
    qInfo() << "App name:" << key;

    Application *application = Application::instance();
    if (!application->start(argc, argv)) {
        dwel::logger::Logger::instance()->shutdown();
        application->shutdown();
        return 1;
    }
    vorlane::Messenger *messenger = application->messenger();
    qInfo() << "pkHash" << messenger->myPkHash(true) << messenger->selfPkHash(true);

    QmlSingletons singletons = application->qmlSingletons();
    singletons.callPage
        = new CallPageShell(callPageUrl(application->dataRoot()), messenger->avatarStorage(),
                            messenger->calls(), application);
    qmlRegisterTypes(singletons);
    QQmlApplicationEngine *engine = application->engine();
    fillRootContext(engine->rootContext(), application);
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->load(QUrl(QStringLiteral("qrc:/dwel/vorlane/Main.qml")));
    instance.raiseOnConnection();
    if (started)
        started(application);

    const int code = QGuiApplication::exec();
    application->shutdown();
    return code;
}
