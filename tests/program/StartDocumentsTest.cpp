// What the main window compiles before its first screen: the types are registered before the
// singletons' objects exist, so the engine's loader thread can compile Main.qml while the
// application starts, and the documents compiled are those of the first screen, not the chat
// page's (its message items among them), which wait for the first frame.
#include "program/QmlTypes.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

#include <private/qqmlengine_p.h>
#include <private/qqmltypeloader_p.h>

namespace {

const QString kModule = QStringLiteral("qrc:/dwel/vorlane/");

bool compiled(QQmlEngine *engine, const QString &document)
{
    return QQmlEnginePrivate::get(engine)->typeLoader.isTypeLoaded(QUrl(kModule + document));
}

} // namespace

class StartDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qmlRegisterTypes(std::shared_ptr<const QmlSingletons>(m_singletons));
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    // Compiled, not made: no singleton object is asked for, none exists yet.
    void mainWindowCompilesWithoutTheChatPage()
    {
        QQmlComponent main(&m_engine, QUrl(kModule + QStringLiteral("Main.qml")));
        QVERIFY2(main.isReady(), qPrintable(main.errorString()));
        QVERIFY(compiled(&m_engine, QStringLiteral("chats/ChatsPage.qml")));
        QVERIFY(compiled(&m_engine, QStringLiteral("chats/ChatItemDelegate.qml")));
        for (const QString &later :
             {QStringLiteral("ChatPage.qml"), QStringLiteral("chats/ChatMessagesArea.qml"),
              QStringLiteral("messages/Message.qml"), QStringLiteral("messages/ImageMessage.qml")})
            QVERIFY2(!compiled(&m_engine, later), qPrintable(later));
    }

    // A document made once the objects are given meets them, and they stay C++'s.
    void singletonsAreTheObjectsGivenLater()
    {
        m_singletons->app = &m_app;
        m_singletons->settings = &m_settings;
        m_singletons->callPage = &m_callPage;
        QQmlComponent component(&m_engine);
        component.setData(R"(
            import QtQml
            import dwel.vorlane
            QtObject {
                property var app: App
                property var settings: AppSettings
                property var callPage: CallPage
            }
        )",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("app").value<QObject *>(), &m_app);
        QCOMPARE(object->property("settings").value<QObject *>(), &m_settings);
        QCOMPARE(object->property("callPage").value<QObject *>(), &m_callPage);
        QCOMPARE(QJSEngine::objectOwnership(&m_app), QJSEngine::CppOwnership);
    }

private:
    QObject m_app;
    QObject m_settings;
    QObject m_callPage;
    std::shared_ptr<QmlSingletons> m_singletons = std::make_shared<QmlSingletons>();
    QQmlEngine m_engine;
};

VORLANE_GUI_TEST_MAIN(StartDocumentsTest)

#include "StartDocumentsTest.moc"
