// Main.qml on fakes: the Qt Quick test runner registers a fake application, messenger and
// settings through the program's own registration and loads the window from the module; the
// text formatting and list control types are the real ones (qml/tst_FormatTypes.qml).
#include "format/MarkdownParser.h"
#include "program/QmlTypes.h"
#include "program/QmlUtils.h"
#include "support/TestMain.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace {

class FakeApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool quitting MEMBER m_quitting NOTIFY quittingChanged)

signals:
    void quittingChanged();

private:
    bool m_quitting = false;
};

class FakeMessenger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ConnectionState connectionState MEMBER m_state NOTIFY connectionStateChanged)

public:
    enum ConnectionState { Disconnected, Connecting, Connected, LoginFailed };
    Q_ENUM(ConnectionState)

    Q_INVOKABLE QString myPkHash(bool urlEncoded = false) const
    {
        return urlEncoded ? QStringLiteral("url-hash") : QStringLiteral("hash");
    }

signals:
    void connectionStateChanged();

private:
    ConnectionState m_state = Connected;
};

class FakeSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int appWindowGeometryX MEMBER m_x NOTIFY geometryChanged)
    Q_PROPERTY(int appWindowGeometryY MEMBER m_y NOTIFY geometryChanged)
    Q_PROPERTY(int appWindowGeometryWidth MEMBER m_width NOTIFY geometryChanged)
    Q_PROPERTY(int appWindowGeometryHeight MEMBER m_height NOTIFY geometryChanged)

signals:
    void geometryChanged();

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

// Registers the fakes once, when the runner's first engine exists.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        if (m_registered)
            return;
        m_registered = true;
        qmlRegisterTypes({&m_app, &m_messenger, QmlUtils::instance(), &m_settings,
                          &m_notificationQueue, &m_sleepManager, &m_markdownParser});
    }

private:
    bool m_registered = false;
    FakeApp m_app;
    FakeMessenger m_messenger;
    FakeSettings m_settings;
    QObject m_notificationQueue;
    QObject m_sleepManager;
    MarkdownParser m_markdownParser;
};

int runMainQmlTest(int argc, char **argv)
{
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "MainQmlTest", VORLANE_TEST_SOURCE_DIR "/qml",
                                      &setup);
}

[[maybe_unused]] const bool registered = testmain::add("MainQmlTest", runMainQmlTest);

} // namespace

#include "MainQmlTest.moc"
