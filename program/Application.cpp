/*
 * Brings the program up and takes it down in a fixed order. start() sets up the settings, the
 * application database, the updater and the QML engine; init() then builds the messenger on the
 * first account, and the image providers and the clock monitor are attached to that messenger.
 * Later steps use members that earlier ones set, so the setup calls cannot be reordered freely.
 * The end has two stages: closeStores() writes and closes the data while the objects remain, then
 * shutdown() destroys the engine before the messenger, since the engine's image providers work
 * with objects the messenger handed out.
 */
#include "program/Application.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/account/AccountManager.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationManagerLinux.h"
#include "app/platform/SleepManager.h"
#include "app/platform/SystemClockMonitor.h"
#include "app/settings/AppSettings.h"
#include "app/updater/Launcher.h"
#include "attachments/FileManager.h"
#include "attachments/PreviewImageProvider.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/AvatarImageProvider.h"
#include "attachments/avatars/ChatImageProvider.h"
#include "attachments/media/EncryptedVideoPreviewImageProvider.h"
#include "attachments/media/MediaViewerImageProvider.h"
#include "attachments/media/StoredPlaybackSource.h"
#include "attachments/media/VideoPreviewImageProvider.h"
#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "format/Format.h"
#include "format/MarkdownParser.h"
#include "foundation/BuildVersion.h"
#include "foundation/config/JsonConfig.h"
#include "foundation/logger/StandardStream.h"
#include "messenger/Messenger.h"
#include "messenger/messages/MessageManager.h"
#include "program/AppUpdateSettings.h"
#include "program/ImageReaderEnd.h"
#include "program/InterfaceLanguage.h"
#include "program/QmlUtils.h"
#include "sync/SyncManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>

Q_LOGGING_CATEGORY(lcApplication, "application")

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QString kTranslations = QStringLiteral(":/translations");
const QString kFallbackLanguage = QStringLiteral("en");
// How long the end of the program waits for answers to friend requests still on their way.
constexpr int kFriendRepliesWaitMs = 3000;

// A start-up error that ends the program, also on standard error: a user at a terminal would
// otherwise have to find the log file to learn why.
void reportFatal(const char *function, const QString &text)
{
    qCCritical(lcApplication).noquote() << function << text;
    dwel::logger::StandardStream::writeLine(stderr, text);
}

} // namespace

// The first call fixes the parent and the data root for good, so the Qt application object must
// exist and carry its name by then. That parent also deletes this object.
Application *Application::instance()
{
    static Application *application = new Application(QCoreApplication::instance());
    return application;
}

// m_dataRoot is declared before m_accountManager in the class and is therefore initialised first,
// which the account manager's argument relies on. The engine gets no parent, so shutdown() has to
// delete it explicitly.
Application::Application(QObject *parent)
    : QObject(parent), m_dataRoot(dataRootPath()),
      m_accountManager(new AccountManager(m_dataRoot, this)), m_engine(new QQmlApplicationEngine),
      m_markdownParser(new MarkdownParser(this))
{
    setupPlatformServices();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        const QWindowList windows = QGuiApplication::allWindows();
        // The focus signal also comes when the last window loses focus; no window is active then
        // and nothing is emitted. The return gives one signal per focus change at most, however
        // many windows report themselves active.
        for (QWindow *window : windows) {
            if (window->isActive()) {
                qCDebug(lcApplication) << "operator()"
                                       << "active window:" << window;
                emit applicationHasFocus();
                return;
            }
        }
    });
}

QString Application::dataRootPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Members such as m_settings are destroyed before QObject deletes its children, so leaving the
// messenger to that would be too late. After shutdown() the pointer is null and the delete does
// nothing.
Application::~Application()
{
    // The messenger goes while the account and the settings it was given still exist.
    delete m_messenger;
}

void Application::closeStores(bool waitForReplies)
{
    if (m_storesClosed)
        return;
    // Set before the wait, which handles events: should one of them lead back here, that second
    // call returns at once instead of closing the stores beneath the first. The wait itself comes
    // before any closing, so an answer that arrives during it still finds the stores open.
    m_storesClosed = true;
    if (waitForReplies)
        awaitFriendReplies();
    // start() can end before the messenger is made, and this may run before start() at all, so
    // each store is checked before it is closed.
    if (m_messenger)
        m_messenger->closeStores();
    if (m_settingsConfig)
        m_settingsConfig->sync();
    if (m_applicationDb)
        m_applicationDb->close();
    // The log may be shut down already: the line then goes to standard error.
    qCInfo(lcApplication) << "closeStores"
                          << "The stores are closed";
}

void Application::shutdown()
{
    // Does nothing when the stores were closed earlier, so both ways to the end meet here.
    closeStores();
    // The drag-out and the playback source hold the messenger's decryptor by plain pointer, set in
    // setupImageProviders(). Both are cleared while the decryptor still exists, so neither is left
    // pointing at a deleted object.
    m_dnd->setFileProvider(nullptr);
    StoredPlaybackSource::setDefaultDecryptor(nullptr);
    // Takes the engine as its argument and so has to come before the delete. The engine in turn
    // goes before the messenger, because its QML objects and image providers refer to the
    // messenger and its parts.
    ImageReaderEnd::endThreads(m_engine);
    delete m_engine;
    m_engine = nullptr;
    delete m_messenger;
    m_messenger = nullptr;
    // Requests and network replies the messenger's client ended are deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Application::awaitFriendReplies()
{
    // A rejection whose countdown the quit cut short was sent as the program began to quit.
    vorlane::ContactManager *contacts = m_messenger ? m_messenger->contacts() : nullptr;
    if (!contacts || !contacts->hasRepliesInFlight())
        return;
    qCInfo(lcApplication) << "awaitFriendReplies";
    QDeadlineTimer deadline(kFriendRepliesWaitMs);
    // The deadline is checked again after each pass: with 3000 ms, the loop ends at the first
    // check past three seconds even if an answer is still missing. The log line above is written
    // only when there is something to wait for.
    while (contacts->hasRepliesInFlight() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// Runs from the constructor, so both objects exist before start(). The drag-out has no file
// provider until setupImageProviders() gives it one.
void Application::setupPlatformServices()
{
    m_permissions = std::make_unique<Permissions>();
    m_dnd = new core::DragAndDrop(this);
}

int Application::buildNumber() const
{
    return vorlane::build::buildNumber;
}

void Application::setQuitting(bool quitting)
{
    if (quitting == m_quitting)
        return;
    // The member changes before the signal goes out, so a slot that reads quitting() sees the new
    // value. Setting the same value again emits nothing.
    m_quitting = quitting;
    emit quittingChanged(quitting);
}

void Application::setInvitationLanguage(const QString &language)
{
    if (language == m_invitationLanguage)
        return;
    m_invitationLanguage = language;
    emit invitationLanguageChanged();
}

bool Application::hasActiveWindow() const
{
    // Asks Qt afresh at each call instead of tracking focus; init() also hands this check to the
    // messenger as a callback.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWindow *window) { return window->isActive(); });
}

QmlSingletons Application::qmlSingletons()
{
    // The values go by position, so their order has to match QmlSingletons. They are plain
    // pointers that pass no ownership, and m_messenger is null until init() has made it.
    return {this,
            m_messenger,
            QmlUtils::instance(),
            m_settings.data(),
            NotificationManager::instance(),
            SleepManager::instance(),
            m_markdownParser};
}

bool Application::start(int argc, char **argv)
{
    qCDebug(lcApplication) << "start";
    // Only the pointer is kept, so main's argument array has to stay valid: setupLauncher() uses
    // it now and restart() possibly much later.
    m_argc = argc;
    m_argv = argv;
    // The limit is in megabytes and holds for the whole process. An image of 20000 x 10000 pixels
    // at 4 bytes each would need about 763 MB and exceeds it.
    QImageReader::setAllocationLimit(512);
    // The settings file and the application database live in it from the first start on; like
    // the account folders it is the owner's alone.
    QDir().mkpath(m_dataRoot);
    // Mode 0700. mkpath() leaves the permissions of an existing folder alone, so they are set at
    // each start and a folder with wider access is narrowed too.
    QFile::setPermissions(m_dataRoot, kOwnerOnlyFolder);
    setupSettings();
    setupApplicationDb();
    setupUpdater();
    setupLauncher();
    setupQmlEngine();
    setupLanguages();
    if (!init())
        return false;
    // Comes only after init() has connected the messenger to the focus signals, the translations
    // and the updater. On a false from init() it is never started.
    m_messenger->start();
    setupImageProviders();
    setupSystemClockMonitor();
    return true;
}

void Application::setupSettings()
{
    qCDebug(lcApplication) << "setupSettings";
    m_settingsConfig
        = new dwel::config::JsonConfig(m_dataRoot + QStringLiteral("/appsettings.json"), this);
    // The config is kept beside the settings built on it because closeStores() and the update
    // settings call sync() on it directly.
    m_settings = QSharedPointer<AppSettings>::create(m_settingsConfig);
    NotificationManager::instance()->setSettings(m_settings.data());
}

void Application::setupApplicationDb()
{
    m_applicationDb = dwel::persistor::PersistorDatabase::createDatabase(
        m_dataRoot + QStringLiteral("/app.sqlite"));
    // A failure is logged and start() goes on, unlike an unusable account database, which makes
    // init() refuse the start.
    if (!m_applicationDb->open()) {
        qCCritical(lcApplication) << "setupApplicationDb"
                                  << "Failed to open database:" << m_applicationDb->path()
                                  << "Error:" << m_applicationDb->lastError().toString();
    }
}

void Application::setupUpdater()
{
    // Needs the settings and the database from the two steps before it. The launcher calls in
    // setupLauncher() and restart() borrow this same object, so the updater and the launcher work
    // on one set of values.
    m_updateSettings = std::make_unique<AppUpdateSettings>(m_settings.data(), m_settingsConfig);
    m_updater
        = new core::ApplicationUpdater(m_applicationDb, m_updateSettings.get(), m_dataRoot, this);
}

QString Application::updatesPath() const
{
    return QDir(m_dataRoot).absoluteFilePath(QStringLiteral("updates"));
}

void Application::setupLauncher()
{
    // Placed before the QML engine is set up and the account is opened, so an update that waits is
    // handed over before the messenger exists. restart() passes the same settings, folder and
    // arguments and differs only in the mode.
    core::Launcher(m_updateSettings.get(), updatesPath())
        .launch(m_argc, m_argv, core::Launcher::Startup);
}

void Application::restart()
{
    const QString path = updatesPath();
    qCDebug(lcApplication) << "restart" << path;
    qCDebug(lcApplication) << "restart"
                           << "Application ready to update:"
                           << m_settings->applicationReadyToUpdate();
    core::Launcher launcher(m_updateSettings.get(), path);
    qCDebug(lcApplication) << "restart"
                           << "Launcher created";
    launcher.launch(m_argc, m_argv, core::Launcher::Restart);
    qCDebug(lcApplication) << "restart"
                           << "Launcher started";
}

void Application::setupQmlEngine()
{
    qCDebug(lcApplication) << "setupQmlEngine";
    connect(m_engine, &QQmlApplicationEngine::objectCreated, this, [](QObject *, const QUrl &url) {
        qCDebug(lcApplication) << "operator()"
                               << "Created" << url;
    });
    // Queued because QCoreApplication::exit() has no effect before the event loop runs. A document
    // that fails while it is loaded ahead of the loop would otherwise leave the program running
    // without its window.
    connect(
        m_engine, &QQmlApplicationEngine::objectCreationFailed, this,
        [](const QUrl &url) {
            reportFatal("operator()",
                        QStringLiteral("Failed to create object at ") + url.toString());
            QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    connect(m_engine, &QQmlApplicationEngine::warnings, this, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            qCWarning(lcApplication) << "operator()" << error;
    });
}

void Application::setupLanguages()
{
    // The list serves the log line alone, so the resource folder is read only when debug output is
    // on.
    if (lcApplication().isDebugEnabled()) {
        QStringList names;
        const QStringList files
            = QDir(kTranslations).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
        // Cut at the last dot: "ru.qm" is listed as "ru".
        for (const QString &file : files)
            names.append(file.left(file.lastIndexOf(QLatin1Char('.'))));
        qCDebug(lcApplication) << "setupLanguages"
                               << "Available languages:" << names.join(QStringLiteral(", "));
    }
    // Done before the connection below, so this change does not load the translation a second
    // time; the explicit call that follows does the first load.
    if (m_settings->language().isEmpty())
        m_settings->setLanguage(QStringLiteral("system"));
    loadTranslation(m_settings->language(), kFallbackLanguage);
    connect(m_settings.data(), &AppSettings::languageChanged, this,
            [this](const QString &language) { loadTranslation(language, kFallbackLanguage); });
}

void Application::loadTranslation(const QString &language, const QString &fallback)
{
    // Made on the first call and reused for later language changes, so one object holds the
    // current translation.
    if (!m_language)
        m_language = new InterfaceLanguage(kTranslations, this);
    // Stops at the first candidate that loads: if "ar" cannot be loaded, "en" is tried. If neither
    // loads, the texts are still refreshed below.
    for (const QString &candidate : {InterfaceLanguage::languageOf(language), fallback}) {
        qDebug() << "Trying to load" << candidate;
        if (!m_language->load(candidate))
            continue;
        qDebug() << "Loaded translator for" << candidate;
        break;
    }
    // Refreshing comes after the load, so the QML bindings pick up the new texts. Format follows
    // before the signal, which lets receivers of retranslate() use it in the new language.
    m_engine->retranslate();
    Format::instance()->retranslate();
    emit retranslate();
}

QString Application::translate(const QString &language, const QString &id) const
{
    // Looks the text up for the given language and leaves the interface's current translation in
    // m_language untouched.
    return InterfaceLanguage::translation(kTranslations, language, id);
}

bool Application::init()
{
    qCDebug(lcApplication) << "init";
    m_accountManager->load(QString());
    // With no account on disk, one is created and added, so the program can start on an empty data
    // root.
    if (m_accountManager->count() == 0) {
        AccountRegistrar registrar(m_dataRoot);
        Account *created = registrar.create();
        if (!created) {
            reportFatal("init", QStringLiteral("No account exists and none could be created"));
            return false;
        }
        m_accountManager->add(created);
    }
    // At least one account is present here, loaded or just added, so index 0 is valid.
    Account *account = m_accountManager->account(0);
    vorlane::SyncManager::setLaunchArguments(QCoreApplication::arguments());
    m_messenger = new vorlane::Messenger(
        account, m_settings.data(), std::make_unique<notifications::NotificationManagerLinux>(),
        ServerOverrideAccount::fromEnvironment(account), this);
    m_messenger->setActiveWindowCheck([this] { return hasActiveWindow(); });
    // A constructor cannot return a failure, so the messenger reports it as a state. Each state
    // but Built ends the start with its own message, and nothing of the messenger is used before
    // this check except setting the window callback. There is no default case, which lets the
    // compiler warn when a new state is not handled.
    switch (m_messenger->buildState()) {
    case vorlane::Messenger::Built:
        break;
    case vorlane::Messenger::NoConfiguration:
        reportFatal("init", QStringLiteral("The account has no configuration; not starting"));
        return false;
    case vorlane::Messenger::DatabaseUnreadable:
        reportFatal("init", QStringLiteral("The account's database cannot be used; not starting"));
        return false;
    case vorlane::Messenger::KeysUnreadable:
        reportFatal("init", QStringLiteral("The account's keys cannot be used; not starting"));
        return false;
    }
    m_messenger->setInterfaceTranslations(
        [](const QString &id) { return InterfaceLanguage::translations(kTranslations, id); });
    // The user may have changed the notification settings while the program was away.
    connect(this, &Application::applicationHasFocus, m_messenger->notifications(),
            &notifications::INotificationManager::checkPermission);
    // The contacts' activity poll runs only while one of the program's windows is active.
    vorlane::ContactManager *contacts = m_messenger->contacts();
    // The contact manager is the connection's context object, so Qt drops the connection when it
    // is destroyed and the captured pointer is not used afterwards. Unlike the handler in the
    // constructor, this one also reports that no window is active, which is what lets the poll
    // stop.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, contacts, [contacts] {
        const QWindowList windows = QGuiApplication::allWindows();
        contacts->onFocusWindowChanged(std::any_of(windows.cbegin(), windows.cend(),
                                                   [](QWindow *w) { return w->isActive(); }));
    });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_messenger->net()->api(),
            &vorlane::ApiClient::onAboutToQuit);
    m_messenger->setUpdater(m_updater);
    return true;
}

void Application::setupImageProviders()
{
    // The engine owns the providers and deletes them before the messenger goes (shutdown()).
    m_engine->addImageProvider(QStringLiteral("preview"),
                               new PreviewImageProvider(m_messenger->db()->databasePath()));
    m_engine->addImageProvider(QStringLiteral("videoPreview"),
                               new vorlane::quick::VideoPreviewImageProvider);
    m_engine->addImageProvider(QStringLiteral("avatar"),
                               new AvatarImageProvider(m_messenger->avatarStorage()));
    m_engine->addImageProvider(QStringLiteral("chat"),
                               new vorlane::quick::ChatImageProvider(
                                   m_messenger->attachmentDecryptor(),
                                   m_messenger->account()->path(QStringLiteral("files"))));
    // Kept in a variable because its signal is connected before the engine receives it; no still
    // can then be announced before the file manager listens.
    auto *videoStills = new vorlane::quick::EncryptedVideoPreviewImageProvider(
        m_messenger->attachmentDecryptor(), m_messenger->account()->path(QStringLiteral("files")));
    // The still's path goes into the record on this thread; the blur of a ready video ends on it.
    connect(videoStills, &vorlane::quick::EncryptedVideoPreviewImageProvider::stillStored,
            m_messenger->files(), &vorlane::FileManager::recordVideoPreview, Qt::QueuedConnection);
    m_engine->addImageProvider(QStringLiteral("encryptedVideoPreview"), videoStills);
    m_engine->addImageProvider(
        QStringLiteral("viewer"),
        new vorlane::quick::MediaViewerImageProvider(m_messenger->attachmentDecryptor()));
    StoredPlaybackSource::setDefaultDecryptor(m_messenger->attachmentDecryptor());
    m_dnd->setFileProvider(m_messenger->attachmentDecryptor());
}

void Application::setupSystemClockMonitor()
{
    // The message manager resynchronises its clock offset on systemTimeChanged.
    m_clockMonitor = new SystemClockMonitor(this);
    // Needs the messenger's message manager, hence its place at the end of start(). Qt removes the
    // connection when the message manager is destroyed in shutdown().
    connect(m_clockMonitor, &SystemClockMonitor::systemTimeChanged, m_messenger->messages(),
            &vorlane::MessageManager::syncTime);
}
