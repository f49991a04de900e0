// The main window of the real program under Xvfb with a window manager, driven through the
// test build's input commands: the first start on an empty data root, the tabs by mouse and by
// keyboard alone, and a moved window that a second start (light theme, Arabic) restores from
// appsettings.json. Each tab is grabbed in both runs for a person to look at.
#include "support/ProgramRun.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("Vorlane (MainWindow)");
const QStringList kTabs {QStringLiteral("contactsButton"), QStringLiteral("chatsButton"),
                         QStringLiteral("centralButton"), QStringLiteral("callsButton"),
                         QStringLiteral("settingsButton")};
const QStringList kTabPages {QStringLiteral("contactsView"), QStringLiteral("chatView"),
                             QStringLiteral("centralView"), QStringLiteral("callsView"),
                             QStringLiteral("settingsView")};

QJsonObject named(const QString &objectName)
{
    return {{QStringLiteral("objectName"), objectName}};
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QString error;
        QVERIFY2(m_display->start(&error), qPrintable(error));
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(screens()));
    }

    void cleanupTestCase()
    {
        if (m_run && m_run->isRunning())
            QVERIFY(m_run->stop());
    }

    // An empty data root: the window at its default size, the Chats tab, the placeholder.
    void firstStart()
    {
        QVERIFY(start());
        const QJsonObject window = mainWindow();
        QCOMPARE(window.value(QStringLiteral("width")).toInt(), 960);
        QCOMPARE(window.value(QStringLiteral("height")).toInt(), 600);
        // An instance other than the default one opens on the right, inside the screen.
        const QRect geometry(window.value(QStringLiteral("x")).toInt(),
                             window.value(QStringLiteral("y")).toInt(), 960, 600);
        QVERIFY2(QRect(0, 0, 1280, 800).contains(geometry),
                 QJsonDocument(window).toJson().constData());
        QVERIFY2(geometry.x() > 1280 / 5, QJsonDocument(window).toJson().constData());
        QVERIFY(waitFor("stackLayout", "currentIndex", 1));
        QVERIFY(item(QStringLiteral("placeholderPage")).value(QStringLiteral("visible")).toBool());
        QCOMPARE(stored(settings(), "appWindow.geometry.width").toInt(), 0);
    }

    // The start makes what the window shows: the other tabs' pages wait for their first visit,
    // FFmpeg for the first video, Qt WebEngine and Qt WebChannel for the first call, Qt
    // Multimedia, its QML types and the audio system's library for the first player.
    void startMakesWhatIsShown()
    {
        QVERIFY(exists(QStringLiteral("chatView")));
        for (const QString &page : kTabPages) {
            if (page != QStringLiteral("chatView"))
                QVERIFY2(!exists(page), qPrintable(page));
        }
        const QStringList libraries = mappedLibraries();
        QVERIFY(!libraries.isEmpty());
        for (const QString &later :
             {QStringLiteral("libavcodec"), QStringLiteral("libavformat"),
              QStringLiteral("libswscale"), QStringLiteral("libQt6WebEngine"),
              QStringLiteral("libQt6WebChannel"), QStringLiteral("libQt6Multimedia"),
              QStringLiteral("libquickmultimediaplugin"), QStringLiteral("libvorlane_media_player"),
              QStringLiteral("libpulse")})
            QVERIFY2(!libraries.join(QLatin1Char(' ')).contains(later), qPrintable(later));
    }

    // The first player brings the module that has its type, and Qt Multimedia with it: the
    // window's shared player is the module's decrypting player.
    void playerOnFirstUse()
    {
        const QJsonObject player = command("mediaPlayer");
        QVERIFY2(player.value(QStringLiteral("ok")).toBool(), qPrintable(error(player)));
        const QJsonArray classes = player.value(QStringLiteral("classes")).toArray();
        QVERIFY2(classes.contains(QStringLiteral("DecryptMediaPlayer")),
                 QJsonDocument(classes).toJson().constData());
        const QString libraries = mappedLibraries().join(QLatin1Char(' '));
        for (const QString &loaded :
             {QStringLiteral("libvorlane_media_player"), QStringLiteral("libQt6Multimedia")})
            QVERIFY2(libraries.contains(loaded), qPrintable(loaded));
    }

    // Each tab's page is made on its first visit and kept when another tab is chosen.
    void tabClicks()
    {
        for (int index = 0; index < kTabs.size(); ++index) {
            QVERIFY(succeeds("click", named(kTabs.at(index))));
            QVERIFY2(waitFor("stackLayout", "currentIndex", index), qPrintable(kTabs.at(index)));
            QVERIFY(waitFor("rightPane", "busy", false));
            QVERIFY2(exists(kTabPages.at(index)), qPrintable(kTabPages.at(index)));
            grab(QStringLiteral("en-dark-") + kTabs.at(index));
        }
        QVERIFY(succeeds("click", named(QStringLiteral("chatsButton"))));
        QVERIFY(waitFor("stackLayout", "currentIndex", 1));
        for (const QString &page : kTabPages)
            QVERIFY2(exists(page), qPrintable(page));
    }

    // Tab walks the bar, Return selects a tab, Escape hands the focus to the right pane.
    void keyboardAlone()
    {
        QVERIFY(succeeds("click", named(QStringLiteral("contactsButton"))));
        QVERIFY(waitFor("stackLayout", "currentIndex", 0));
        QVERIFY(waitFor("contactsButton", "activeFocus", true));
        for (int index = 1; index < kTabs.size(); ++index) {
            QVERIFY(key("Tab"));
            QVERIFY2(waitFor(kTabs.at(index), "activeFocus", true), qPrintable(kTabs.at(index)));
        }
        QVERIFY(key("Backtab"));
        QVERIFY(waitFor("callsButton", "activeFocus", true));
        QVERIFY(key("Return"));
        QVERIFY(waitFor("stackLayout", "currentIndex", 3));
        QVERIFY(key("Escape"));
        QVERIFY(waitFor("contactsPlaceholderPage", "activeFocus", true));
        QVERIFY(waitFor("stackLayout", "currentIndex", 3));
    }

    // A moved and resized window comes back so at the next start, read from the settings file.
    void geometryRestored()
    {
        const QJsonObject placed = command("geometry",
                                           {{QStringLiteral("window"), kTitle},
                                            {QStringLiteral("x"), 120},
                                            {QStringLiteral("y"), 90},
                                            {QStringLiteral("width"), 1000},
                                            {QStringLiteral("height"), 640}});
        QVERIFY2(placed.value(QStringLiteral("ok")).toBool(), qPrintable(error(placed)));
        const QJsonObject moved = mainWindow();
        QCOMPARE(moved.value(QStringLiteral("width")).toInt(), 1000);
        QCOMPARE(moved.value(QStringLiteral("height")).toInt(), 640);
        QVERIFY(succeeds("close", {{QStringLiteral("window"), kTitle}}));
        QVERIFY(m_run->finish());
        QCOMPARE(m_run->exitCode(), 0);

        QJsonObject kept = settings();
        QCOMPARE(stored(kept, "appWindow.geometry.x").toInt(),
                 moved.value(QStringLiteral("x")).toInt());
        QCOMPARE(stored(kept, "appWindow.geometry.y").toInt(),
                 moved.value(QStringLiteral("y")).toInt());
        QCOMPARE(stored(kept, "appWindow.geometry.width").toInt(), 1000);
        QCOMPARE(stored(kept, "appWindow.geometry.height").toInt(), 640);
        QCOMPARE(stored(kept, "appWindow.splitView.left").toInt(), 300);
        QCOMPARE(stored(kept, "appWindow.fullscreen").toBool(), false);

        // The second start draws in the light theme and in Arabic.
        QJsonObject appearance = kept.value(QStringLiteral("appearance")).toObject();
        appearance.insert(QStringLiteral("darkMode"), false);
        kept.insert(QStringLiteral("appearance"), appearance);
        kept.insert(QStringLiteral("language"), QStringLiteral("ar"));
        QFile file(m_run->dataRoot() + QStringLiteral("/appsettings.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(kept).toJson());
        file.close();

        QVERIFY(start());
        // Notifications were refused at the first start: the warning shows once now, over the
        // restored window, and Escape closes it.
        QVERIFY(waitFor("notificationsPermissionTitle", "visible", true));
        grab(QStringLiteral("ar-light-notificationsPermission"));
        QVERIFY(key("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("notificationsPermissionTitle"))
                                      .value(QStringLiteral("visible"))
                                      .toBool(),
                                 10000);
        const QJsonObject restored = mainWindow();
        QCOMPARE(restored.value(QStringLiteral("width")).toInt(), 1000);
        QCOMPARE(restored.value(QStringLiteral("height")).toInt(), 640);
        QCOMPARE(restored.value(QStringLiteral("x")).toInt(),
                 moved.value(QStringLiteral("x")).toInt());
        QCOMPARE(restored.value(QStringLiteral("y")).toInt(),
                 moved.value(QStringLiteral("y")).toInt());
    }

    // Right to left the bar runs from Settings on the left to Contacts on the right.
    void arabicMirrorsTheBar()
    {
        const double contacts
            = item(QStringLiteral("contactsButton")).value(QStringLiteral("x")).toDouble();
        const double settings
            = item(QStringLiteral("settingsButton")).value(QStringLiteral("x")).toDouble();
        QVERIFY2(contacts > settings,
                 qPrintable(QStringLiteral("%1 %2").arg(contacts).arg(settings)));
        for (int index = 0; index < kTabs.size(); ++index) {
            QVERIFY(succeeds("click", named(kTabs.at(index))));
            QVERIFY(waitFor("stackLayout", "currentIndex", index));
            QVERIFY(waitFor("rightPane", "busy", false));
            grab(QStringLiteral("ar-light-") + kTabs.at(index));
        }
    }

private:
    QString screens() const { return QStringLiteral(VORLANE_SCREENS_DIR "/MainWindow"); }

    bool start()
    {
        m_run = std::make_unique<ProgramRun>(QStringLiteral(VORLANE_TEST_PROGRAM), m_home.path(),
                                             QStringLiteral("MainWindow"),
                                             QStringLiteral("http://127.0.0.1:9"));
        // This desktop is the main device: no device-linking screen covers the window.
        m_run->addArgument(QStringLiteral("master"));
        m_run->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_run->setEnvironment(QStringLiteral("DISPLAY"), m_display->name());
        m_run->setEnvironment(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        if (!m_run->start() || !m_run->waitListening())
            return false;
        // Shown and given the focus by the window manager before the first click.
        return QTest::qWaitFor(
            [this] { return mainWindow().value(QStringLiteral("active")).toBool(); },
            ProgramRun::kStartTimeoutMs);
    }

    QJsonObject command(const char *name, QJsonObject arguments = {}) const
    {
        arguments.insert(QStringLiteral("cmd"), QLatin1String(name));
        return m_run->control(arguments);
    }

    static QString error(const QJsonObject &answer)
    {
        return answer.value(QStringLiteral("error")).toString();
    }

    bool succeeds(const char *name, const QJsonObject &arguments)
    {
        const QJsonObject answer = command(name, arguments);
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << name << error(answer);
        return answer.value(QStringLiteral("ok")).toBool();
    }

    bool key(const char *sequence)
    {
        return succeeds(
            "key",
            {{QStringLiteral("key"), QLatin1String(sequence)}, {QStringLiteral("window"), kTitle}});
    }

    QJsonObject item(const QString &objectName) const { return command("item", named(objectName)); }
    bool exists(const QString &objectName) const
    {
        return item(objectName).value(QStringLiteral("ok")).toBool();
    }

    // The files of the shared libraries the running program has mapped.
    QStringList mappedLibraries() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_run->processId()));
        if (!maps.open(QIODevice::ReadOnly))
            return {};
        QStringList libraries;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype slash = line.indexOf('/');
            if (slash >= 0 && line.contains(".so"))
                libraries.append(QString::fromUtf8(line.mid(slash)));
        }
        libraries.removeDuplicates();
        return libraries;
    }

    bool waitFor(const char *objectName, const char *property, const QJsonValue &value)
    {
        const QJsonObject answer
            = command("waitFor",
                      {{QStringLiteral("objectName"), QLatin1String(objectName)},
                       {QStringLiteral("property"), QLatin1String(property)},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("timeoutMs"), 10000}});
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << error(answer);
        return answer.value(QStringLiteral("ok")).toBool();
    }

    bool waitFor(const QString &objectName, const char *property, const QJsonValue &value)
    {
        return waitFor(qPrintable(objectName), property, value);
    }

    // The shown main window's entry of the window list; empty while there is none.
    QJsonObject mainWindow() const
    {
        const QJsonArray windows = command("windows").value(QStringLiteral("windows")).toArray();
        for (const QJsonValue &window : windows) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QStringLiteral("title")).toString() == kTitle
                && entry.value(QStringLiteral("visible")).toBool())
                return entry;
        }
        return {};
    }

    // A value of the settings file by its dotted key; the file nests the key's parts.
    static QJsonValue stored(const QJsonObject &settings, const char *key)
    {
        QJsonValue value = settings;
        for (const QString &part : QString::fromLatin1(key).split(QLatin1Char('.')))
            value = value.toObject().value(part);
        return value;
    }

    QJsonObject settings() const
    {
        QFile file(m_run->dataRoot() + QStringLiteral("/appsettings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void grab(const QString &name)
    {
        const QString path = screens() + QLatin1Char('/') + name + QStringLiteral(".png");
        const QJsonObject grabbed
            = command("grab", {{QStringLiteral("path"), path}, {QStringLiteral("window"), kTitle}});
        QVERIFY2(grabbed.value(QStringLiteral("ok")).toBool(), qPrintable(error(grabbed)));
        QVERIFY(!QImage(path).isNull());
    }

    std::unique_ptr<XvfbDisplay> m_display;
    QTemporaryDir m_home;
    std::unique_ptr<ProgramRun> m_run;
};

VORLANE_TEST_MAIN(MainWindowTest)

#include "MainWindowTest.moc"
