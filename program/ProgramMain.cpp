#include "program/ProgramMain.h"

#include "app/platform/Clipboard.h"
#include "attachments/FileManager.h"
#include "foundation/BuildVersion.h"
#include "foundation/logger/Logger.h"
#include "foundation/network/ServerTrust.h"
#include "foundation/proxy/SpdlogQtBridge.h"
#include "groups/support/SupportManager.h"
#include "lottie/LottieRenderThread.h"
#include "messenger/Messenger.h"
#include "program/Application.h"
#include "program/BrokenDisplayEnd.h"
#include "program/CallPageShell.h"
#include "program/GlDriverPreload.h"
#include "program/HeapUpkeep.h"
#include "program/InterfaceFont.h"
#include "program/LocalOnlyNetworkAccessFactory.h"
#include "program/QmlRootContext.h"
#include "program/QmlTypes.h"
#include "program/QuitSignals.h"
#include "program/QuitWatchdog.h"
#include "program/SceneGraphChoice.h"
#include "program/SessionBusWarmUp.h"
#include "program/SingleInstance.h"
#include "program/StartEnvironment.h"
#include "program/VorlaneGuiApplication.h"
#include "sync/SyncManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUrl>

#include <chrono>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kDefaultInstance = QStringLiteral("VorlaneDesktop");
constexpr int kMaxLogFileSize = 31457280;
constexpr int kLogFiles = 4;

// How long the main window waits for the GL driver's thread before it goes on without it.
constexpr std::chrono::milliseconds kGlDriverWait(1500);

// How long after the first frame the start's work (the kept chat page, the first loads of the
// models, the login) is done, and the heap pages it freed can go back.
constexpr std::chrono::milliseconds kStartSettled(3000);

constexpr QFileDevice::Permissions kDataFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kDataFolderMode = kDataFileMode | QFileDevice::ExeOwner;

// Files of earlier versions were made readable by others; what this process makes is not
// (its umask). The account folders were always the owner's alone.
void restrictDataRoot(const QString &root)
{
    for (const QString &path : {root, root + QStringLiteral("/logs")}) {
        const QDir folder(path);
        if (!folder.exists())
            continue;
        QFile::setPermissions(path, kDataFolderMode);
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(file.filePath(), kDataFileMode);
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
    // Informational lines and above, unless VORLANE_DEBUG_LOG=1 asks for the debug lines too
    // (the persistence library's bound values stay out). QT_LOGGING_RULES still refines either.
    const bool debug = qEnvironmentVariable("VORLANE_DEBUG_LOG") == QLatin1String("1");
    logger->setFilterRules(debug ? QStringLiteral("dwel.persistor.bind.debug=false\n")
                                 : QStringLiteral("*.debug=false\n"));
}

// What can wait for the main window's first frame (the platform's root certificates, the end of
// the GL driver's preload) runs once it is drawn, so that it does not compete with it; at once
// when there is no window.
void afterFirstFrame(QQmlApplicationEngine *engine, const std::function<void()> &work)
{
    const QList<QObject *> roots = engine->rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window) {
        work();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: frameSwapped comes on the render thread.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, work] {
            if (!QObject::disconnect(*connection))
                return;
            work();
        },
        Qt::QueuedConnection);
}

} // namespace

int runProgram(int argc, char **argv, const std::function<void(Application *)> &started)
{
    // From the first moment to the last, a quit signal leaves through the event loop.
    QuitSignals::catchFromStart();
    // Everything of the data root (settings, databases, logs, keys) is the user's alone.
    ::umask(S_IRWXG | S_IRWXO);
    // Outlives the application object, whose end it bounds.
    QuitWatchdog watchdog;
    HeapUpkeep::fixMapThreshold();
    // Before anything can load the GL driver.
    const SceneGraphChoice sceneGraph;
    // Before the first thread starts.
    const StartEnvironment environment(sceneGraph);
    // As early as it can: it works beside the rest of the start. After the environment is set,
    // which the driver reads on its thread as it loads.
    GlDriverPreload glDriver(sceneGraph.drawsThroughGlx());
    core::VorlaneGuiApplication app(argc, argv);
    if (auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>())
        glDriver.useQtDisplay(x11->display());
    // Before the application object goes: the thread may be using its display connection.
    const auto releaseGlDriver = qScopeGuard([&glDriver] { glDriver.release(); });
    // The window and the launcher badge are matched to the installed desktop file.
    core::VorlaneGuiApplication::setDesktopFileName(QStringLiteral("vorlane-desktop"));
    QuitSignals quitSignals;

    const QStringList arguments = QCoreApplication::arguments();
    const QString key = arguments.size() >= 2 ? arguments.at(1) : kDefaultInstance;
    SingleInstance instance(key);
    if (!instance.acquire()) {
        instance.activateFirstInstance();
        return 0;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Vorlane"));
    QCoreApplication::setApplicationName(key);
    QCoreApplication::setApplicationVersion(QLatin1String(vorlane::build::version));
    restrictDataRoot(Application::dataRootPath());
    setupLogging();
    HeapUpkeep heapUpkeep;
    heapUpkeep.start();
    // Its message handler sits above the log's, which the next connection takes away.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &BrokenDisplayEnd::uninstall,
                     Qt::DirectConnection);
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, &app,
        [] { dwel::logger::Logger::instance()->shutdown(); }, Qt::DirectConnection);
    // The animations' render loop ends while the windows that show them still stand.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     &LottieQuick::LottieRenderThread::shutdownInstance, Qt::DirectConnection);
    client_proxy::installSpdlogQtBridge();

    qInfo().noquote() << "Starting" << QStringLiteral("\"%1\"").arg(key) << "version"
                      << QStringLiteral("\"%1\"").arg(QCoreApplication::applicationVersion())
                      << "build" << vorlane::build::buildNumber;
    qInfo() << QSysInfo::prettyProductName() << QSysInfo::currentCpuArchitecture()
            << QSysInfo::kernelType() << QSysInfo::kernelVersion();
    qInfo() << "App name:" << key;
    sceneGraph.log();
    // After the first lines of the log, so that the GUI thread is its thread 0 (the one logged
    // without a number).
    SessionBusWarmUp sessionBus;

    // A stand-in server's own support account (scripts/run.sh makes one) in place of the build
    // setting's.
    if (const QString support = qEnvironmentVariable("VORLANE_SUPPORT_PK_HASH");
        !support.isEmpty()) {
        qInfo() << "Support account from VORLANE_SUPPORT_PK_HASH:" << support;
        vorlane::SupportManager::setSupportPkHash(support);
    }

    interfacefont::install();
    Application *application = Application::instance();
    QQmlApplicationEngine *engine = application->engine();
    // The types are registered before their singletons' objects exist, so that the engine's
    // loader thread reads and compiles the main window's documents (and the Qt modules they
    // import) while the application starts; loading the window then finds them done.
    const auto singletons = std::make_shared<QmlSingletons>();
    qmlRegisterTypes(std::shared_ptr<const QmlSingletons>(singletons));
    LocalOnlyNetworkAccessFactory::install(engine);
    engine->addImportPath(QStringLiteral("qrc:/"));
    const QUrl mainUrl(QStringLiteral("qrc:/dwel/vorlane/Main.qml"));
    auto mainWarmUp = std::make_unique<QQmlComponent>(engine, mainUrl, QQmlComponent::Asynchronous);
    if (!application->start(argc, argv)) {
        mainWarmUp.reset();
        dwel::logger::Logger::instance()->shutdown();
        application->shutdown();
        return 1;
    }
    // The notifications have asked for the bus by now.
    sessionBus.wait();
    vorlane::Messenger *messenger = application->messenger();
    qInfo() << "pkHash" << messenger->myPkHash(true) << messenger->selfPkHash(true);

    *singletons = application->qmlSingletons();
    singletons->callPage = new CallPageShell(callPageUrl(application->dataRoot()),
                                             messenger->avatarStorage(), application);
    // It outlives the engine (shutdown() destroys the engine). A pasted picture sent as an
    // attachment goes once the pipeline holds its own copy.
    Clipboard clipboard(QGuiApplication::clipboard());
    if (messenger->files())
        QObject::connect(messenger->files(), &vorlane::FileManager::pickedFileCopied, &clipboard,
                         [&clipboard](const QString &path) { clipboard.discardPasted({path}); });
    fillQmlRootContext(
        engine->rootContext(),
        {application->messenger()->sync()->isMaster(), application->dataRoot(), &clipboard});
    // The main window's documents are still being compiled on the loader thread.
    interfacefont::prepareFirstScreen();
    glDriver.settleBeforeWindow(kGlDriverWait);
    engine->load(mainUrl);
    glDriver.windowMade();
    environment.firstWindowMade();
    mainWarmUp.reset();
    instance.raiseOnConnection();
    // Only in the one instance: a second start that ends at once must not leave the preload
    // running on the thread pool as the application goes.
    afterFirstFrame(engine, [&glDriver, &heapUpkeep] {
        dwel::network::preloadServerTrust();
        glDriver.release();
        heapUpkeep.checkAfter(kStartSettled);
    });
    if (started)
        started(application);

    BrokenDisplayEnd::install([application] {
        // Inside the event loop's dispatch: no event may be handled on the way out.
        application->closeStores(false);
        dwel::logger::Logger::instance()->shutdown();
    });
    const int code = quitSignals.exec();
    application->closeStores();
    watchdog.arm(code);
    application->shutdown();
    return code;
}
