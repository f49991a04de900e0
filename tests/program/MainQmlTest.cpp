// Documents of the module outside the rig (the main window's tests are tests/qml/main): the
// Qt Quick test runner registers empty singletons through the program's own registration; the
// text formatting and list control types are the real ones (qml/tst_FormatTypes.qml).
#include "format/MarkdownParser.h"
#include "program/InterfaceLanguage.h"
#include "program/QmlTypes.h"
#include "program/QmlUtils.h"
#include "support/QuickTestGate.h"
#include "support/TestMain.h"

#include <QQmlEngine>

#include <memory>

namespace {

// Registers the singletons once, when the runner's first engine exists.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    // The documents' texts are ids; the English file gives them their texts.
    void applicationAvailable()
    {
        m_language = std::make_unique<InterfaceLanguage>(QStringLiteral(":/translations"));
        m_language->load(QStringLiteral("en"));
    }

    void cleanupTestCase() { m_language.reset(); }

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
    std::unique_ptr<InterfaceLanguage> m_language;
    bool m_registered = false;
    QObject m_app;
    QObject m_messenger;
    QObject m_settings;
    QObject m_notificationQueue;
    QObject m_sleepManager;
    MarkdownParser m_markdownParser;
};

int runMainQmlTest(int argc, char **argv)
{
    Setup setup;
    return quicktestgate::run(argc, argv, "MainQmlTest", VORLANE_TESTS_DIR "/program/qml", &setup);
}

[[maybe_unused]] const bool registered = testmain::add("MainQmlTest", runMainQmlTest);

} // namespace

#include "MainQmlTest.moc"
