// The theme, the script library and the language switch in documents of the module, through the
// Qt Quick test runner (tst_*.qml here). The runner installs the interface font at a pinned
// size (so the theme's scale factor is 1), the English translation, and two helpers the tests
// reach as singletons of "Vorlane.Test": TestLog (the warnings and errors logged while a test
// ran, of which those the test takes never reach the log, and what else a test needs of C++:
// property names, the screenshot folder) and TestLanguage (the program's language switch with
// the engine's retranslation).
#include "program/InterfaceFont.h"
#include "program/InterfaceLanguage.h"
#include "support/QuickTestGate.h"
#include "support/TestMain.h"

#include <QFont>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QMutex>
#include <QQmlEngine>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Warnings and errors are held between start() and stop(): a test takes the ones it expects,
// and stop() hands whatever is left to the test log (where the runner's gate fails the run on
// it) and returns it.
class TestLog : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void start()
    {
        const QMutexLocker lock(&s_mutex);
        s_held.clear();
        if (!s_started)
            s_previous = qInstallMessageHandler(&TestLog::handle);
        s_started = true;
    }

    Q_INVOKABLE QStringList stop()
    {
        if (s_started)
            qInstallMessageHandler(s_previous);
        s_started = false;
        std::vector<Held> held;
        {
            const QMutexLocker lock(&s_mutex);
            held = std::exchange(s_held, {});
        }
        QStringList lines;
        for (const Held &line : held) {
            const QMessageLogContext context(line.file.constData(), line.line,
                                             line.function.constData(), line.category.constData());
            if (s_previous)
                s_previous(line.type, context, line.text);
            lines.append(line.text);
        }
        return lines;
    }

    // Where a test saves the pictures it renders for a person to look at; empty for none.
    Q_INVOKABLE QString screenshotFolder() const
    {
        return qEnvironmentVariable("VORLANE_SCREENSHOT_DIR");
    }

    // The names of an object's properties, as its meta-object lists them (scripts cannot
    // enumerate a C++ object's or a singleton's properties).
    Q_INVOKABLE QStringList propertyNames(const QObject *object) const
    {
        QStringList names;
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i)
            names.append(QString::fromLatin1(meta->property(i).name()));
        return names;
    }

    // Removes and counts the held lines that contain text.
    Q_INVOKABLE int take(const QString &text)
    {
        const QMutexLocker lock(&s_mutex);
        const auto taken = std::remove_if(s_held.begin(), s_held.end(), [&text](const Held &line) {
            return line.text.contains(text);
        });
        const int count = int(std::distance(taken, s_held.end()));
        s_held.erase(taken, s_held.end());
        return count;
    }

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg) {
            if (s_previous)
                s_previous(type, context, text);
            return;
        }
        const QMutexLocker lock(&s_mutex);
        s_held.push_back({type, QByteArray(context.file), context.line,
                          QByteArray(context.function), QByteArray(context.category), text});
    }

    static inline QMutex s_mutex;
    static inline std::vector<Held> s_held;
    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_started = false;
};

class TestLanguage : public QObject
{
    Q_OBJECT

public:
    TestLanguage(InterfaceLanguage *language, QQmlEngine *engine)
        : QObject(engine), m_language(language), m_engine(engine)
    { }

    Q_INVOKABLE bool load(const QString &language)
    {
        const bool loaded = m_language->load(language);
        m_engine->retranslate();
        return loaded;
    }

private:
    InterfaceLanguage *m_language;
    QQmlEngine *m_engine;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_language = std::make_unique<InterfaceLanguage>(QStringLiteral(":/translations"));
        m_language->load(QStringLiteral("en"));
        interfacefont::install();
        QFont font = QGuiApplication::font();
        font.setPixelSize(16);
        QGuiApplication::setFont(font);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        if (m_registered)
            return;
        m_registered = true;
        // Each test file has an engine of its own; the helpers are made for the one asking.
        qmlRegisterSingletonType<TestLog>(
            "Vorlane.Test", 1, 0, "TestLog",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new TestLog; });
        InterfaceLanguage *language = m_language.get();
        qmlRegisterSingletonType<TestLanguage>(
            "Vorlane.Test", 1, 0, "TestLanguage",
            [language](QQmlEngine *qml, QJSEngine *) -> QObject * {
                return new TestLanguage(language, qml);
            });
    }

    // Before the application object goes, which the translators are installed in.
    void cleanupTestCase() { m_language.reset(); }

private:
    std::unique_ptr<InterfaceLanguage> m_language;
    bool m_registered = false;
};

int runThemeQmlTest(int argc, char **argv)
{
    Setup setup;
    return quicktestgate::run(argc, argv, "ThemeQmlTest", VORLANE_TESTS_DIR "/qml/theme", &setup);
}

[[maybe_unused]] const bool registered = testmain::add("ThemeQmlTest", runThemeQmlTest);

} // namespace

#include "ThemeQmlTest.moc"
