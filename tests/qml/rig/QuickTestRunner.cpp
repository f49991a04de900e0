#include "QuickTestRunner.h"

#include "LanguageCheck.h"
#include "LayoutCheck.h"
#include "RigAvatars.h"
#include "RigPictures.h"
#include "RigSettings.h"
#include "RigTools.h"
#include "ServedTools.h"
#include "TestRecords.h"
#include "UrlOpenings.h"

#include "fakes/FakeApp.h"
#include "fakes/FakeMessenger.h"
#include "fakes/FakeQmlUtils.h"
#include "fakes/FakeSettings.h"
#include "fakes/Journal.h"

#include "../../messenger/messages/MessengerFixture.h"

#include "app/notifications/NotificationManager.h"
#include "app/platform/Clipboard.h"
#include "attachments/avatars/AvatarImageProvider.h"
#include "attachments/media/VideoPreviewImageProvider.h"
#include "format/MarkdownParser.h"
#include "foundation/config/JsonConfig.h"
#include "messenger/Messenger.h"
#include "program/CallWebEngine.h"
#include "program/ImageReaderEnd.h"
#include "program/InterfaceFont.h"
#include "program/InterfaceLanguage.h"
#include "program/LocalOnlyNetworkAccessFactory.h"
#include "program/QmlRootContext.h"
#include "program/QmlTypes.h"
#include "support/EventServers.h"
#include "support/QuickTestGate.h"
#include "support/TestDatabase.h"
#include "support/TestMessenger.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// The module the documents import for the rig's singletons and types.
constexpr const char *kRigModule = "vorlane.test";

// The settings a test run never takes from the machine.
void pinEnvironment()
{
    // The C library keeps the zone it has read, so the change needs the tzset() call after it.
    qputenv("TZ", "UTC");
    ::tzset();
    qputenv("LANG", "C.UTF-8");
    // LC_ALL and LANGUAGE take precedence over LANG and would bring the machine's language back.
    qunsetenv("LC_ALL");
    qunsetenv("LANGUAGE");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
    // One thread draws: with the threaded render loop on Xvfb, the render thread crashes in
    // FreeType as it ends (freeing its font cache) once the last window closes.
    qputenv("QSG_RENDER_LOOP", "basic");
    // Font sizes and scaling would otherwise follow the machine's screen, and so would the
    // measures of a layout.
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    // Without the persistence library's query lines; QT_LOGGING_RULES still brings them back.
    // The real messenger's clock asks the NTP server, which the isolated run points at a closed
    // local port (cmake/RunIsolated.cmake): its failures are expected, not a document's warning.
    QLoggingCategory::setFilterRules(
        QStringLiteral("dwel.persistor*.debug=false\nntpclient.warning=false"));
    // A platform chosen from outside is kept. This runs before the Xvfb display exports its
    // environment, so nothing here overwrites what the display sets.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What the documents of one run meet: the singletons, the root context and the rig's types.
class RigSetup : public QObject
{
    Q_OBJECT

public:
    // Only stores the options; prepare() does the work that can fail. The settings text is kept as
    // a pointer and must live until then.
    explicit RigSetup(const quicktest::Options &options)
        : m_managers(options.managers), m_settingsKind(options.settings),
          m_settingsFileText(options.settingsFileText), m_makeHarness(options.harness)
    { }
    // The peers' messengers go before the servers they speak to, the settings file is written
    // while its folder is there.
    ~RigSetup() override
    {
        // Deleted by hand because QObject's destructor would delete these children only after the
        // members, the servers and the temporary folder among them, are gone. The settings go
        // before the config they were built on. Pointers a run never set are null, and deleting
        // them does nothing.
        delete m_servedTools;
        delete m_settings;
        delete m_fileConfig;
    }

    // Called once, after the application is made and before any engine exists. False stops the run
    // before the first document.
    bool prepare(QString *error)
    {
        // Filled step by step below and handed over in one go to qmlRegisterTypes(), so every
        // field has to be set before that call.
        QmlSingletons singletons;
        TestDatabase *database = nullptr;
        // Whichever way is taken, it leaves a messenger in singletons and its database in
        // database; the rest of prepare() needs both. The Served way also replaces the logging
        // rules of pinEnvironment(), as setFilterRules() does not add to earlier ones; within its
        // text a later rule wins, so the qml, js and default lines undo the silence for those
        // categories.
        if (m_managers == quicktest::Managers::RealMessenger) {
            m_realMessenger = std::make_unique<TestMessenger>();
            if (!m_realMessenger->isReady(error))
                return false;
            database = m_realMessenger->database();
            singletons.messenger = m_realMessenger->messenger();
            // As the program does: the default names follow the language.
            m_realMessenger->messenger()->setInterfaceTranslations([](const QString &id) {
                return InterfaceLanguage::translations(QStringLiteral(":/translations"), id);
            });
        } else if (m_managers == quicktest::Managers::Served) {
            // The messenger's own lines (its clock, the stand-in's support account without a key)
            // stay out of the log: the gate is for the documents' warnings.
            QLoggingCategory::setFilterRules(QStringLiteral(
                "*.debug=false\n*.info=false\n*.warning=false\n*.critical=false\n"
                "qml.warning=true\nqml.critical=true\njs.warning=true\njs.critical=true\n"
                "default.warning=true\ndefault.critical=true"));
            // The servers have to run before the fixture's messenger starts, as it logs in to
            // them.
            if (!m_servers.start(error))
                return false;
            m_served = std::make_unique<MessengerFixture>(m_servers);
            if (!m_served->isValid() || !m_served->start()) {
                *error = QStringLiteral("the messenger did not log in to the stand-in server");
                return false;
            }
            // Built on the messenger's own database, so the records a document makes land where
            // the messenger reads.
            m_servedDatabase = std::make_unique<TestDatabase>(m_served->messenger()->db());
            database = m_servedDatabase.get();
            singletons.messenger = m_served->messenger();
        } else {
            m_fakeDatabase = std::make_unique<TestDatabase>();
            if (!m_fakeDatabase->isOpen()) {
                *error = QStringLiteral("the fake messenger's database did not open");
                return false;
            }
            database = m_fakeDatabase.get();
            // The fake reads the same database that Records writes to.
            m_messenger = new FakeMessenger(database->db(), &m_journal, this);
            // Called while the fake is fresh; resetFakes() calls the matching restoreDefaults()
            // before each test file.
            m_messenger->keepDefaults();
            singletons.messenger = m_messenger;
        }
        m_app = new FakeApp(&m_journal, this);
        m_app->keepDefaults();
        m_qmlUtils = new FakeQmlUtils(&m_journal, this);
        dwel::config::Config *config = nullptr;
        // The served messenger's settings are the program's file too.
        if (m_settingsKind == quicktest::Settings::File
            || m_managers == quicktest::Managers::Served) {
            m_settingsPath = m_settingsFolder.filePath(QStringLiteral("appsettings.json"));
            // Written before the config is made on that path. Without a text no file is written,
            // and the config starts on a path where nothing exists yet.
            if (m_settingsFileText && !writeFile(m_settingsPath, m_settingsFileText, error))
                return false;
            m_fileConfig = new dwel::config::JsonConfig(m_settingsPath, this);
            config = m_fileConfig;
            m_settings = new AppSettings(m_fileConfig);
        } else {
            // Set in this branch alone; resetFakes() takes a null m_config to mean settings kept
            // in a file.
            m_config = new MemoryConfig(&m_journal, this);
            config = m_config;
            m_settings = new FakeSettings(m_config);
        }
        m_settings->setParent(this);
        singletons.settings = m_settings;
        // m_fileConfig is never null here, since a Served run takes the file branch above whatever
        // settings it asked for.
        if (m_managers == quicktest::Managers::Served)
            m_servedTools
                = new ServedTools(&m_servers, m_served.get(), m_fileConfig, m_settingsPath, this);
        m_sleepManager = new FakeSleepManager(&m_journal, this);
        m_sleepManager->keepDefaults();
        m_callPage = new FakeCallPage(&m_journal, this);
        m_clipboard = new Clipboard(QGuiApplication::clipboard(), this);
        singletons.app = m_app;
        singletons.qmlUtils = m_qmlUtils;
        // One instance for the whole process, not owned by this object.
        singletons.notificationQueue = NotificationManager::instance();
        singletons.sleepManager = m_sleepManager;
        singletons.markdownParser = &m_markdownParser;
        singletons.callPage = m_callPage;
        qmlRegisterTypes(singletons);
        // Documents name the player as the program's do once its module is loaded.
        if (!qmlRegisterMediaPlayer({QStringLiteral(VORLANE_MEDIA_PLAYER_DIR)}))
            return false;

        // A run on the software scene graph keeps its pictures beside those of OpenGL's.
        const QString screens = QStringLiteral(VORLANE_SCREENS_DIR)
            + (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")
                   ? QStringLiteral("/software")
                   : QString());
        // The callback uses m_records, which is made on the next statement, so it must not be
        // called while prepare() is still running.
        m_tools = new RigTools(
            screens, [this] { resetFakes(); }, this);
        m_records = new TestRecords(database, this);
        m_layoutCheck = new LayoutCheck(this);
        m_languageCheck = new LanguageCheck(QStringLiteral(VORLANE_TRANSLATIONS_DIR), this);
        // Owned through its parent; nothing else here needs to reach it.
        new UrlOpenings(&m_journal, m_tools, this);
        // Made last, as it is given what was built above. Its path is empty with settings in
        // memory, and its messenger is null unless the run uses the real one; a Served run passes
        // null too.
        if (m_makeHarness)
            m_harness = m_makeHarness({m_settings, config, m_settingsPath, m_app, m_tools,
                                       m_realMessenger ? m_realMessenger->messenger() : nullptr},
                                      this);
        // Comes after the harness and the served tools, because it registers those two only if
        // they exist.
        registerRigTypes();
        return true;
    }

public slots:
    // Qt Quick Test finds this slot by its name and signature and calls it for each new engine
    // before the document is loaded. Renaming it would compile and silently leave the engines
    // without all of this.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Lets documents import the modules compiled into the resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        // The runner deletes the engine after each file, as the program does at its end.
        ImageReaderEnd::endThreadsOnDestruction(engine);
        // As the program's application engine has one: Qt's own dialogs pick their style's
        // documents through it.
        new QQmlFileSelector(engine, engine);
        LocalOnlyNetworkAccessFactory::install(engine);
        fillQmlRootContext(engine->rootContext(), {false, QString(), m_clipboard});
        // The avatars the documents draw: the real messenger's store, or a disc per id over the
        // fakes.
        if (m_realMessenger)
            engine->addImageProvider(
                QStringLiteral("avatar"),
                new AvatarImageProvider(m_realMessenger->messenger()->avatarStorage()));
        else
            engine->addImageProvider(QStringLiteral("avatar"), new RigAvatars);
        // Frames of picked videos, as the program draws them (no account needed).
        engine->addImageProvider(QStringLiteral("videoPreview"),
                                 new vorlane::quick::VideoPreviewImageProvider);
        // Served runs come here too, as m_realMessenger is set for RealMessenger alone. An engine
        // owns its image providers and deletes them, hence a new one for each name and each
        // engine.
        if (!m_realMessenger) {
            for (const char *name : {"preview", "chat", "viewer", "encryptedVideoPreview"})
                engine->addImageProvider(QString::fromLatin1(name), new RigPictures);
        }
        // Each test file starts from the fakes' defaults, in English, on the system clock.
        m_tools->reset();
    }

private:
    void registerRigTypes()
    {
        const auto singleton = [](const char *name, QObject *object) {
            qmlRegisterSingletonInstance(kRigModule, 1, 0, name, object);
            // The objects belong to this setup, and m_journal is even a plain member. An engine
            // that took ownership would delete them at its end, under the documents still to come.
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        };
        singleton("Journal", &m_journal);
        singleton("Rig", m_tools);
        singleton("Records", m_records);
        singleton("LayoutCheck", m_layoutCheck);
        singleton("LanguageCheck", m_languageCheck);
        // Served and Harness are known to documents only in runs that have them.
        if (m_servedTools)
            singleton("Served", m_servedTools);
        if (m_harness)
            singleton("Harness", m_harness);
        const QString folder = QStringLiteral(VORLANE_RIG_QML_DIR);
        // Loaded from the rig's folder on disk, not from the resources.
        qmlRegisterType(QUrl::fromLocalFile(folder + QStringLiteral("/TestHost.qml")), kRigModule,
                        1, 0, "TestHost");
        qmlRegisterType(QUrl::fromLocalFile(folder + QStringLiteral("/ScreenTest.qml")), kRigModule,
                        1, 0, "ScreenTest");
    }

    // The text must not be null; prepare() tests that. Success needs the full length written and
    // flushed, so an error held back by the buffer shows here and not unseen at closing.
    static bool writeFile(const QString &path, const char *text, QString *error)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text))
            && file.flush())
            return true;
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }

    // Brings the shared objects back to their start between test files. It does not touch a
    // settings file, and a real or served messenger is left as it is apart from the records
    // cleared at the end.
    void resetFakes()
    {
        m_journal.clear();
        if (m_config)
            m_config->clear();
        m_app->restoreDefaults();
        m_app->permissions()->setGranted(true);
        m_sleepManager->restoreDefaults();
        if (m_messenger)
            m_messenger->restoreDefaults();
        m_records->clearAll();
    }

    quicktest::Managers m_managers;
    quicktest::Settings m_settingsKind;
    // Null when the run brings no settings text.
    const char *m_settingsFileText;
    // Stays empty when the settings are kept in memory.
    QString m_settingsPath;
    // Null when the run has no harness of its own.
    QObject *(*m_makeHarness)(const quicktest::Seams &, QObject *);
    QObject *m_harness = nullptr;
    Journal m_journal;
    MarkdownParser m_markdownParser;
    // At most one of the fake database, the real messenger and the served fixture is set,
    // according to m_managers.
    std::unique_ptr<TestDatabase> m_fakeDatabase;
    std::unique_ptr<TestMessenger> m_realMessenger;
    // The order of these three matters: members are destroyed from the last to the first, so the
    // database wrapper goes before the messenger it looks into, and the messenger before its
    // servers.
    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_served;
    std::unique_ptr<TestDatabase> m_servedDatabase;
    // Removes the folder and the settings file in it when destroyed.
    QTemporaryDir m_settingsFolder;
    dwel::config::JsonConfig *m_fileConfig = nullptr;
    ServedTools *m_servedTools = nullptr;
    Clipboard *m_clipboard = nullptr;
    // The pointers from here on are children of this object. This one is null unless the run uses
    // the fakes.
    FakeMessenger *m_messenger = nullptr;
    FakeApp *m_app = nullptr;
    FakeQmlUtils *m_qmlUtils = nullptr;
    MemoryConfig *m_config = nullptr;
    AppSettings *m_settings = nullptr;
    FakeSleepManager *m_sleepManager = nullptr;
    FakeCallPage *m_callPage = nullptr;
    RigTools *m_tools = nullptr;
    TestRecords *m_records = nullptr;
    LayoutCheck *m_layoutCheck = nullptr;
    LanguageCheck *m_languageCheck = nullptr;
};

} // namespace

// Answers 1 if anything fails before the documents run, with a FAIL! line on stderr, and the
// gate's result otherwise.
int quicktest::run(int argc, char **argv, const Options &options)
{
    // Comes first, because Qt reads much of this environment when the application is made.
    pinEnvironment();
    // Declared before the application so that it is destroyed after it: the windows close while
    // their display is still there.
    std::unique_ptr<XvfbDisplay> display;
    if (options.display == Display::Xvfb) {
        // The screen is larger than the rig's window by 320 by 200 pixels.
        display = std::make_unique<XvfbDisplay>(
            XvfbDisplay::Options {rig::kWindowWidth + 320, rig::kWindowHeight + 200, true});
        QString error;
        if (!display->start(&error)) {
            std::fprintf(stderr, "FAIL!  : %s %s\n", options.name, qPrintable(error));
            return 1;
        }
        // The application connects to the display named in the environment, so this has to happen
        // before it is made.
        display->exportEnvironment();
    }
    if (options.webEngine) {
        // The engine reads both variables as it starts, so they are set before initialize(). The
        // flags give calls a made-up camera and microphone and keep the engine's background
        // traffic off.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--use-fake-device-for-media-stream "
                "--disable-gpu --no-sandbox --disable-dev-shm-usage "
                "--disable-background-networking --disable-component-update");
        CallWebEngine *webEngine = loadCallWebEngine({QStringLiteral(VORLANE_WEB_ENGINE_DIR)});
        if (!webEngine) {
            std::fprintf(stderr, "FAIL!  : %s the web engine module did not load\n", options.name);
            return 1;
        }
        // Qt WebEngine has to be initialised before the application object exists.
        webEngine->initialize();
    }
    // Takes effect only if set before the application is made.
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QGuiApplication app(argc, argv);
    // Fonts can be loaded only once the application exists.
    if (!interfacefont::install()) {
        std::fprintf(stderr, "FAIL!  : %s the interface font did not load\n", options.name);
        return 1;
    }
    QFont font(QString::fromLatin1(rig::kFontFamily));
    // A size in pixels does not depend on the screen's resolution, as one in points would.
    font.setPixelSize(rig::kFontPixelSize);
    QGuiApplication::setFont(font);

    // Declared after the application, so it goes first: its QObjects and the clipboard wrapper
    // need a living application.
    RigSetup setup(options);
    QString error;
    if (!setup.prepare(&error)) {
        std::fprintf(stderr, "FAIL!  : %s %s\n", options.name, qPrintable(error));
        return 1;
    }

    // setup is passed as the object whose slots the test runner calls, which is how
    // qmlEngineAvailable() is reached.
    return quicktestgate::run(argc, argv, options.name, options.qmlDirectory, &setup);
}

#include "QuickTestRunner.moc"
