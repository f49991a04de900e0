#pragma once

#include "app/platform/DragAndDrop.h"
#include "app/platform/Permissions.h"
#include "app/updater/ApplicationUpdater.h"
#include "persistor/PersistorDatabase.h"
#include "program/QmlTypes.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

class AccountManager;
class AppSettings;
class AppUpdateSettings;
class InterfaceLanguage;
class MarkdownParser;
class QQmlApplicationEngine;
class SystemClockMonitor;

namespace dwel::config {
class JsonConfig;
}
namespace vorlane {
class Messenger;
}
namespace core {
class ApplicationUpdater;
class DragAndDrop;
} // namespace core

// The process-wide application object, the QML singleton App. It owns what exists once per
// process: the account manager, the settings ("appsettings.json"), the application database
// ("app.sqlite"), the updater, the permission checks, the drag-out of files, the clock monitor,
// the QML engine and the messenger of the first account. start() runs the start-up sequence in its
// fixed order before main loads the window; it returns false, after a critical log line, when no
// usable account exists, and the program then ends instead of running without keys. The data root
// is Qt's per-application configuration folder, so each instance key has its own. GUI thread only.
class Application : public QObject
{
    Q_OBJECT
    Q_PROPERTY(core::ApplicationUpdater *updater READ updater CONSTANT)
    Q_PROPERTY(Permissions *permissions READ permissions CONSTANT)
    Q_PROPERTY(int buildNumber READ buildNumber CONSTANT)
    Q_PROPERTY(bool quitting READ quitting NOTIFY quittingChanged)
    Q_PROPERTY(QString invitationLanguage READ invitationLanguage WRITE setInvitationLanguage NOTIFY
                   invitationLanguageChanged)
    Q_PROPERTY(core::DragAndDrop *dnd READ dnd CONSTANT)

public:
    // Created on first use with the GUI application object as parent.
    static Application *instance();
    ~Application() override;

    // The first step of the end, once: gives answers to friend requests still on their way a few
    // seconds (unless waitForReplies is false: no event may be handled then), then closes what
    // holds the user's data: the messenger's database and account file, the settings file and
    // the application database. The objects stay until shutdown().
    void closeStores(bool waitForReplies = true);
    // Closes the stores unless that is done, destroys the QML engine with its windows, then the
    // messenger, and lets the objects they ended go; main calls it once the event loop has
    // returned, while the windowing and the event dispatcher still exist.
    void shutdown();

    // Qt's configuration folder of this application name; valid once main set the identity.
    static QString dataRootPath();
    QString dataRoot() const { return m_dataRoot; }
    vorlane::Messenger *messenger() const { return m_messenger; }
    AppSettings *settings() const { return m_settings.data(); }
    QQmlApplicationEngine *engine() const { return m_engine; }
    core::ApplicationUpdater *updater() const { return m_updater; }
    Permissions *permissions() const { return m_permissions.get(); }
    core::DragAndDrop *dnd() const { return m_dnd; }

    int buildNumber() const;
    bool quitting() const { return m_quitting; }
    void setQuitting(bool quitting);
    QString invitationLanguage() const { return m_invitationLanguage; }
    void setInvitationLanguage(const QString &language);
    bool hasActiveWindow() const;
    // What the documents meet as singletons; valid once start() returned true.
    QmlSingletons qmlSingletons();

    // The text of id in language ("en", "ru", "ar"), or id itself.
    Q_INVOKABLE QString translate(const QString &language, const QString &id) const;
    // Hands over to the updater tool with the arguments start() was given; the tool takes over
    // from there (it receives the process id), nothing is stopped here.
    Q_INVOKABLE void restart();

public slots:
    bool start(int argc, char **argv);

signals:
    void quittingChanged(bool quitting);
    void applicationHasFocus();
    void retranslate();
    void invitationLanguageChanged();

private:
    explicit Application(QObject *parent);

    // Runs the event loop until no answer to a friend request is on its way, for a few seconds
    // at most.
    void awaitFriendReplies();
    void setupPlatformServices();
    void setupSettings();
    void setupApplicationDb();
    void setupUpdater();
    // Starts the updater tool when an unpacked update waits.
    void setupLauncher();
    void setupQmlEngine();
    void setupLanguages();
    void loadTranslation(const QString &language, const QString &fallback);
    bool init();
    // Adds the image providers to the engine (avatars, chat images, stored and video previews)
    // and gives the drag-out its file writer; the viewer providers join them with the
    // attachment pipeline.
    void setupImageProviders();
    void setupSystemClockMonitor();
    QString updatesPath() const;

    QString m_dataRoot;
    AccountManager *m_accountManager;
    vorlane::Messenger *m_messenger = nullptr;
    dwel::config::JsonConfig *m_settingsConfig = nullptr;
    QSharedPointer<AppSettings> m_settings;
    QQmlApplicationEngine *m_engine;
    MarkdownParser *m_markdownParser;
    dwel::persistor::PersistorDatabasePtr m_applicationDb;
    std::unique_ptr<AppUpdateSettings> m_updateSettings;
    core::ApplicationUpdater *m_updater = nullptr;
    std::unique_ptr<Permissions> m_permissions;
    core::DragAndDrop *m_dnd = nullptr;
    SystemClockMonitor *m_clockMonitor = nullptr;
    InterfaceLanguage *m_language = nullptr;
    int m_argc = 0;
    char **m_argv = nullptr;
    bool m_quitting = false;
    bool m_storesClosed = false;
    QString m_invitationLanguage;
};
