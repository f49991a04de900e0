/*
 * Checks the single Application instance from start to quitting: the data root it makes, its
 * translations, the signals a language change sends, and the objects QML code can reach. Qt Test
 * runs the slots in the order they are declared, and they all work on the same started instance,
 * so settings changed in one test are still in force in the next. That is why the tests of default
 * values come early, and why the shutdown and the Quit event come at the end.
 */
#include "program/Application.h"
#include "app/settings/AppSettings.h"
#include "contacts/ChatManager.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "persistor/QProtobufPersistObject.h"
#include "program/QmlTypes.h"
#include "program/VorlaneGuiApplication.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The application object in this process, over the test's own data root: start-up, the Quit
// event, and the QML vocabulary the documents meet.
class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt builds its standard paths and settings locations from these two names, so they are
        // set before start runs.
        QCoreApplication::setOrganizationName(QStringLiteral("Vorlane"));
        QCoreApplication::setApplicationName(QStringLiteral("ShellTest"));
        LogCapture log;
        QVERIFY(Application::instance()->start(0, nullptr));
        // The test runs under a German locale, which has no translation: English is next.
        QCOMPARE(log.matching(QStringLiteral("Trying to load")),
                 (QStringList {QStringLiteral("Trying to load \"de\""),
                               QStringLiteral("Trying to load \"en\"")}));
    }

    void startMadeTheDataRoot()
    {
        Application *application = Application::instance();
        const QDir root(application->dataRoot());
        QVERIFY(root.exists(QStringLiteral("app.sqlite")));
        QCOMPARE(root.entryList({QStringLiteral("1*")}, QDir::Dirs).size(), 1);
        // This holds only until a test sets a language, so it has to run before the language tests
        // below.
        QCOMPARE(application->settings()->language(), QStringLiteral("system"));
        QVERIFY(application->messenger());
        QVERIFY(application->messenger()->isBuilt());
        QCOMPARE(application->messenger()->myPkHash(true).size(), 44);
        QCOMPARE(application->buildNumber(), 259);
    }

    void focusChecksNotificationPermissionAgain()
    {
        notifications::INotificationManager *notifications
            = Application::instance()->messenger()->notifications();
        QVERIFY(notifications);
        LogCapture log;
        // Counts over everything logged since log was created, so the number grows: 1 after the
        // first focus and 2 after the second.
        const auto checks = [&log] {
            return log.messages(QtDebugMsg, QStringLiteral("notification_manager_linux"))
                .count(QStringLiteral("checkPermission"));
        };
        // Emitting the signal by hand takes the place of a window gaining focus, which a test
        // could not rely on.
        emit Application::instance()->applicationHasFocus();
        QCOMPARE(checks(), 1);
        emit Application::instance()->applicationHasFocus();
        QCOMPARE(checks(), 2);
    }

    void translationOfAnUnknownIdIsTheId_data()
    {
        QTest::addColumn<QString>("language");
        // Arabic has a translation file that lacks this id, while "xx" has no file at all; both
        // cases end with the id itself.
        QTest::newRow("ar") << "ar";
        QTest::newRow("no translation file") << "xx";
    }

    void translationOfAnUnknownIdIsTheId()
    {
        QFETCH(QString, language);
        QCOMPARE(Application::instance()->translate(language, QStringLiteral("Test.NoSuchId")),
                 QStringLiteral("Test.NoSuchId"));
    }

    // Only the three languages of the interface name a file: any other text gives the id back.
    void translationOfAnUnknownLanguageIsTheId_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("a path") << "../ru";
        QTest::newRow("a path inside") << "ru/../ru";
        QTest::newRow("a locale name") << "ru_RU";
        QTest::newRow("empty") << "";
    }

    void translationOfAnUnknownLanguageIsTheId()
    {
        QFETCH(QString, language);
        // This id does have a text in en, ru and ar, as the next test shows. Getting the id back
        // therefore proves that "../ru" or "ru_RU" did not lead to the Russian file.
        QCOMPARE(Application::instance()->translate(language, QStringLiteral("Invitation.Message")),
                 QStringLiteral("Invitation.Message"));
    }

    // The invitation template of each language: three placeholders, its line breaks written as
    // a backslash and "n".
    void invitationTemplates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("en") << "en" << QStringLiteral("Hello!");
        QTest::newRow("ru") << "ru" << QStringLiteral("Привет!");
        QTest::newRow("ar") << "ar" << QStringLiteral("مرحبًا!");
    }

    void invitationTemplates()
    {
        QFETCH(QString, language);
        QFETCH(QString, greeting);
        const QString text
            = Application::instance()->translate(language, QStringLiteral("Invitation.Message"));
        QVERIFY(text.startsWith(greeting + QStringLiteral("\\n")));
        QCOMPARE(text.count(QStringLiteral("%@")), 3);
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    void invitationLanguageSignalsChanges()
    {
        Application *application = Application::instance();
        QSignalSpy spy(application, &Application::invitationLanguageChanged);
        application->setInvitationLanguage(QStringLiteral("ru"));
        application->setInvitationLanguage(QStringLiteral("ru"));
        // The second call sets the value already in force and sends nothing. The count of 1 needs
        // a different language at the start, so no earlier test may set "ru" here.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(application->invitationLanguage(), QStringLiteral("ru"));
    }

    void languageChangeRetranslates()
    {
        Application *application = Application::instance();
        QSignalSpy spy(application, &Application::retranslate);
        application->settings()->setLanguage(QStringLiteral("ru"));
        QCOMPARE(spy.count(), 1);
        application->settings()->setLanguage(QStringLiteral("ru"));
        // Setting the same language again does not retranslate: the count stays at 1.
        QCOMPARE(spy.count(), 1);
        // qtTrId looks the id up in the installed translators, so this shows that the Russian one
        // is in place and not only that the setting changed.
        QCOMPARE(qtTrId("CallWindow.HangUp"), QStringLiteral("Завершить"));
        // Arabic mirrors the interface; back in English it reads left to right again.
        application->settings()->setLanguage(QStringLiteral("ar"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // QLocale() is the default locale of the process, so the language change must have set
        // that too, with Egypt as the territory.
        QCOMPARE(QLocale().name(), QStringLiteral("ar_EG"));
        application->settings()->setLanguage(QStringLiteral("en"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(qtTrId("CallWindow.HangUp"), QStringLiteral("Hang up"));
    }

    // The favourites chat's default name is written again in each new language; the chats table
    // tells.
    void languageChangeRenamesTheFavouritesChat()
    {
        Application *application = Application::instance();
        // English has to be in force before the chat is created, because the default name is
        // written in the current language.
        application->settings()->setLanguage(QStringLiteral("en"));
        vorlane::Messenger *messenger = application->messenger();
        messenger->chats()->createFavorites();
        // Loads the chat from the table on each call, so a rename kept only in memory would not
        // pass. The favourites chat is found as the one whose contact is the user's own hash;
        // without such a row the name is empty.
        const auto storedName = [messenger] {
            const auto chat = dwel::persistor::QProtobufPersistObject::cast<Proto::Chat>(
                messenger->db()->wchats()->loadByUnique(QStringLiteral("contactPkHash"),
                                                        messenger->myPkHash(true)));
            return chat ? chat->name() : QString();
        };
        QCOMPARE(storedName(), QStringLiteral("Favorites"));
        // The test starts in English, so each of the three steps is a real change, and the last
        // one returns to the first name.
        for (const QString &language :
             {QStringLiteral("ar"), QStringLiteral("ru"), QStringLiteral("en")}) {
            application->settings()->setLanguage(language);
            QCOMPARE(storedName(),
                     application->translate(language, QStringLiteral("Chat.Favorite")));
        }
        QCOMPARE(storedName(), QStringLiteral("Favorites"));
    }

    // The singletons reach the documents under their names, and the engine never owns them:
    // the settings outlive a destroyed engine.
    void qmlVocabulary()
    {
        Application *application = Application::instance();
        // The names must be registered before the component below is compiled, or its import would
        // not find them.
        qmlRegisterTypes(application->qmlSingletons());
        // A recognisable value to read twice: through QML as AppSettings and again after the
        // shutdown.
        application->settings()->setNotificationSoundInterval(275);
        QQmlComponent component(application->engine());
        component.setData(R"(
            import QtQuick
            import dwel.vorlane 1.7
            QtObject {
                property int build: App.buildNumber
                property string hash: Messenger.myPkHash(true)
                property int interval: AppSettings.notificationSoundInterval
                property int maximum: NotificationManagerOld.maxNotificationsCount
                property int graphemes: QmlUtils.graphemeCount("e\u0301x")
                property bool stateKnown: Messenger.connectionState >= Messenger.Disconnected
                    && Messenger.connectionState <= Messenger.LoginFailed
            }
        )",
                          QUrl());
        // create hands the object to its caller, hence the unique_ptr; on an error it returns
        // null, and the error text goes into the failure message.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("build").toInt(), 259);
        QCOMPARE(object->property("hash").toString(), application->messenger()->myPkHash(true));
        QCOMPARE(object->property("interval").toInt(), 275);
        QCOMPARE(object->property("maximum").toInt(), 1);
        // The text is "e", a combining accent and "x": three code units, but the first two form
        // one visible character, so the count is 2.
        QCOMPARE(object->property("graphemes").toInt(), 2);
        QVERIFY(object->property("stateKnown").toBool());
        // The QML object is destroyed while its engine is still there; the shutdown comes after
        // it.
        object.reset();

        // From here on the engine may not be used, so tests that need QML belong above this one.
        application->shutdown();
        QCOMPARE(application->settings()->notificationSoundInterval(), 275);
    }

    // Last: the Quit event marks the application as quitting, once.
    void quitEventSetsQuittingOnce()
    {
        Application *application = Application::instance();
        QSignalSpy spy(application, &Application::quittingChanged);
        QEvent quit(QEvent::Quit);
        // notify delivers the event at once, without a running event loop, so the result can be
        // checked directly afterwards.
        qGuiApp->notify(qGuiApp, &quit);
        QEvent again(QEvent::Quit);
        qGuiApp->notify(qGuiApp, &again);
        // Two separate Quit events arrive, but the state changes only with the first, so there is
        // one signal, and it carries true.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(application->quitting());
    }
};

VORLANE_TEST_MAIN_WITH(ApplicationTest, core::VorlaneGuiApplication)

#include "ApplicationTest.moc"
