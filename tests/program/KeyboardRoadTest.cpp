// The real program's interface by keys alone, under Xvfb with a window manager: one account on
// the stand-in server behind nginx with nchan, its chats written once through the control
// socket's seed command (so the chat list, a chat's messages and the contacts have something to
// show). From then on only keys reach the program: Tab and Shift+Tab, Return, Escape, Up, the
// Menu key, Alt+Up and Alt+Down, Ctrl+digit, Ctrl+F and Ctrl+Shift+N. On every screen the focusWalk
// command walks the Tab order and the step fails on a focus trap or on an item that acts on a click
// but can never take the focus; each popup closes with Escape and gives the focus back to what
// opened it. The focused states are grabbed to <build>/tests/qml/screens/KeyboardRoad.
#include "ProgramInstance.h"
#include "support/EventServers.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("Vorlane (KeyboardRoad)");
constexpr int kWaitMs = 10000;
// Click areas with nothing for a key to do: the page header's free space (its click signal has
// no receiver), the support gestures of Ctrl- and Shift-clicks (a plain click does nothing).
const QStringList kNoKeyAction {QStringLiteral("headerClickArea"),
                                QStringLiteral("versionCopyArea"),
                                QStringLiteral("serverSettingsGesture")};
// Presses of Tab to reach an item of a screen.
constexpr int kTabReach = 60;

// One key, or a text typed, or Tab pressed until the named item has the focus.
struct Action
{
    enum Kind { Key, Type, TabTo };
    Kind kind;
    QString value;
    QString modifiers;
};

struct Wait
{
    QString objectName;
    QString property;
    QJsonValue value;
};

// The actions, then the waits; then the Tab order is walked both ways.
struct Step
{
    QList<Action> actions;
    QList<Wait> waits;
    // Escape closes what the step opened and gives the focus back to this item.
    QString escapeTo;
    // False for a menu in a window of its own, which a walk of the main window would close.
    bool walk = true;
};

Step step(const QList<Action> &actions, const QList<Wait> &waits, const char *escapeTo = "",
          bool walk = true)
{
    return {actions, waits, QLatin1String(escapeTo), walk};
}

Action key(const char *name, const char *modifiers = "")
{
    return {Action::Key, QLatin1String(name), QLatin1String(modifiers)};
}

Action tabTo(const char *objectName)
{
    return {Action::TabTo, QLatin1String(objectName), {}};
}

Action type(const char *text)
{
    return {Action::Type, QLatin1String(text), {}};
}

Wait has(const char *objectName, const char *property, const QJsonValue &value)
{
    return {QLatin1String(objectName), QLatin1String(property), value};
}

// The open chat page is the one with the seed's chat of that index (0 the newest).
Wait chatWith(int index)
{
    const QByteArray seed = "bench peer " + QByteArray::number(index);
    return {QStringLiteral("chatPage"), QStringLiteral("pageChain"),
            QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256)
                                    .toBase64(QByteArray::Base64UrlEncoding))};
}

Wait focused(const char *objectName)
{
    return {QLatin1String(objectName), QStringLiteral("activeFocus"), true};
}

Wait tab(int index)
{
    return {QStringLiteral("stackLayout"), QStringLiteral("currentIndex"), index};
}

QString describe(const QJsonObject &item)
{
    const QString name = item.value(QStringLiteral("objectName")).toString();
    return QStringLiteral("%1 %2 in %3 at %4,%5 \"%6\"")
        .arg(item.value(QStringLiteral("type")).toString(),
             name.isEmpty() ? QStringLiteral("(unnamed)") : name,
             item.value(QStringLiteral("owner")).toString())
        .arg(item.value(QStringLiteral("x")).toDouble())
        .arg(item.value(QStringLiteral("y")).toDouble())
        .arg(item.value(QStringLiteral("text")).toString());
}

} // namespace

Q_DECLARE_METATYPE(Step)

class KeyboardRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QString why;
        QVERIFY2(m_display->start(&why), qPrintable(why));
        QVERIFY2(m_servers.start(&why), qPrintable(why));
        QVERIFY(QDir().mkpath(screens()));
        QVERIFY(start());
        // The only data not made by keys: chats with messages, their contacts. The models read
        // them at the next start.
        const QJsonObject seeded
            = command("seed", {{QStringLiteral("chats"), 4}, {QStringLiteral("messages"), 30}});
        QVERIFY2(seeded.value(QStringLiteral("ok")).toBool(), qPrintable(error(seeded)));
        QVERIFY(m_instance->run().stop());
        QVERIFY(start());
        // Notifications were refused at the first start: their warning, due now, goes by Escape.
        QVERIFY(waitFor(QStringLiteral("notificationsPermissionTitle"), QStringLiteral("visible"),
                        true));
        QVERIFY(succeeds("key",
                         {{QStringLiteral("key"), QStringLiteral("Escape")},
                          {QStringLiteral("window"), kTitle}}));
        QVERIFY(QTest::qWaitFor(
            [this] {
                return !command("item",
                                {{QStringLiteral("objectName"),
                                  QStringLiteral("notificationsPermissionTitle")}})
                            .value(QStringLiteral("visible"))
                            .toBool();
            },
            kWaitMs));
    }

    void cleanupTestCase()
    {
        if (m_instance && m_instance->run().isRunning()) {
            const QString log = m_instance->run().log();
            QVERIFY(m_instance->run().stop());
            const QString warnings = qmlWarnings(log.mid(m_logChecked));
            if (!warnings.isEmpty())
                qWarning().noquote() << warnings;
            QVERIFY2(warnings.isEmpty(), "a QML warning in the program's log");
        }
    }

    void road_data()
    {
        QTest::addColumn<Step>("screen");
        // The window opens on the Chats tab; the bar is reached by Tab.
        QTest::newRow("01 chats tab") << step({tabTo("chatsButton")}, {tab(1)});
        QTest::newRow("02 contacts tab by Backtab and Return")
            << step({key("Backtab"), key("Return")}, {tab(0), focused("contactsButton")});
        QTest::newRow("03 home tab") << step({tabTo("centralButton"), key("Return")}, {tab(2)});
        QTest::newRow("04 calls tab")
            << step({tabTo("callsButton"), key("Return")}, {tab(3), focused("callsButton")});
        QTest::newRow("05 settings tab and the own profile")
            << step({tabTo("settingsButton"), key("Return")},
                    {tab(4), focused("settingsButton"), has("rightPane", "busy", false)});
        QTest::newRow("06 chats tab by Return")
            << step({tabTo("chatsButton"), key("Return")}, {tab(1), focused("chatsButton")});
        // The walks pass the chat list's search field, which starts a search; the chat list's
        // keys act outside it, so Escape in the field ends it first. The first row is the
        // favourites, the second the newest seeded chat.
        QTest::newRow("07 the newest chat by Ctrl+2")
            << step({tabTo("searchField"), key("Escape"), key("2", "Ctrl")}, {chatWith(0)});
        QTest::newRow("08 next chat by Alt+Down")
            << step({tabTo("searchField"), key("Escape"), key("Down", "Alt")}, {chatWith(1)});
        QTest::newRow("09 previous chat by Alt+Up")
            << step({tabTo("searchField"), key("Escape"), key("Up", "Alt")},
                    {chatWith(0), has("chatMessagesArea", "rangeLoaded", true)});
        // The chat's messages: one Tab stop (reached once the list's current row has the focus),
        // Up to an older one, the Menu key opens its menu. The menu shows, then its entries,
        // then its window takes the keys: each wait names the state that did not come.
        QTest::newRow("09a a message's menu by keys")
            << step({tabTo("messageRow"), key("Up"), key("Menu")},
                    {has("messageMenu", "visible", true), has("replyItem", "visible", true),
                     has("messageMenu", "active", true)},
                    "chatMessagesArea", false);
        QTest::newRow("09b from the messages to the composer by Escape")
            << step({key("Escape")}, {focused("messageField")});
        QTest::newRow("10 favourites by Ctrl+1")
            << step({tabTo("searchField"), key("Escape"), key("1", "Ctrl")},
                    {has("messageField", "visible", true)});
        QTest::newRow("11 composer")
            << step({tabTo("messageField"), type("draft by keys")},
                    {has("messageField", "text", QStringLiteral("draft by keys"))});
        // The composer's and the header's buttons show their focus (a ring, in the grabs).
        QTest::newRow("11a attach button") << step({tabTo("attachmentButtonArea")}, {});
        QTest::newRow("11b send button") << step({tabTo("sendArea")}, {});
        QTest::newRow("11c chat name") << step({tabTo("headerNameButton")}, {});
        QTest::newRow("11d beta badge") << step({tabTo("betaButton")}, {});
        QTest::newRow("11e search result tab") << step({tabTo("messagesTabButton")}, {});
        QTest::newRow("11f back to the composer") << step({tabTo("messageField")}, {});
        QTest::newRow("12 search in the chat by Ctrl+F") << step(
            {key("F", "Ctrl")}, {has("messageSearchField", "activeFocus", true)}, "messageField");
        QTest::newRow("13 add contact menu") << step(
            {tabTo("contactsButton"), key("Return"), tabTo("addContactButton"), key("Return")},
            {has("addContactByLinkItem", "visible", true), has("addContactMenu", "active", true)},
            "", false);
        QTest::newRow("14 add contact by link")
            << step({key("Down"), key("Return")}, {has("addContactHeader", "visible", true)},
                    "addContactButton");
        QTest::newRow("15 new group by Ctrl+Shift+N")
            << step({key("N", "Ctrl+Shift")}, {has("nextButton", "visible", true)});
    }

    void road()
    {
        QFETCH(Step, screen);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        for (const Action &action : screen.actions)
            QVERIFY2(act(action), qPrintable(name + QStringLiteral(": ") + action.value));
        for (const Wait &wait : screen.waits) {
            if (!waitFor(wait.objectName, wait.property, wait.value)) {
                keepFailed(name);
                QFAIL(qPrintable(
                    QStringLiteral("%1: %2.%3").arg(name, wait.objectName, wait.property)));
            }
        }
        QVERIFY(waitFor(QStringLiteral("rightPane"), QStringLiteral("busy"), false));
        grab(name);
        // Every fault of the screen is named, and the popup is closed, before the step fails.
        QStringList faults;
        for (const char *direction : {"Tab", "Backtab"}) {
            if (!screen.walk)
                break;
            const QJsonObject walked = walk(kTitle, direction);
            if (!walked.value(QStringLiteral("returned")).toBool())
                faults.append(QStringLiteral("%1: %2; the chain: %3")
                                  .arg(QLatin1String(direction),
                                       walked.value(QStringLiteral("trap")).toString(),
                                       chain(walked)));
            for (const QJsonValue &value : walked.value(QStringLiteral("clickOnly")).toArray()) {
                const QJsonObject item = value.toObject();
                if (qstrcmp(direction, "Tab") != 0
                    || kNoKeyAction.contains(item.value(QStringLiteral("objectName")).toString()))
                    continue;
                faults.append(QStringLiteral("takes no focus: ") + describe(item));
            }
        }
        if (!screen.escapeTo.isEmpty()) {
            if (!act(key("Escape"))
                || !waitFor(screen.escapeTo, QStringLiteral("activeFocus"), true))
                faults.append(QStringLiteral("Escape left the focus away from ") + screen.escapeTo);
        }
        // A QML warning of the program fails the step it came in.
        const QString log = m_instance->run().log();
        const QString warnings = qmlWarnings(log.mid(m_logChecked));
        m_logChecked = log.size();
        if (!warnings.isEmpty()) {
            qWarning().noquote() << warnings;
            faults.append(QStringLiteral("a QML warning in the program's log"));
        }
        QVERIFY2(faults.isEmpty(),
                 qPrintable(name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
    }

    // The walk itself, on a document of its own: it finds the trap and the click-only tile of
    // the faulty window and nothing in the clean one.
    void walkFindsTheFaults()
    {
        const QJsonObject opened
            = command("open",
                      {{QStringLiteral("url"),
                        QUrl::fromLocalFile(
                            QStringLiteral(VORLANE_TESTS_DIR "/program/control/FocusProbe.qml"))
                            .toString()}});
        QVERIFY2(opened.value(QStringLiteral("ok")).toBool(), qPrintable(error(opened)));
        QVERIFY(shown(QStringLiteral("Focus probe")));
        QVERIFY(shown(QStringLiteral("Focus probe clean")));

        const QJsonObject faulty = walk(QStringLiteral("Focus probe"), "Tab");
        QVERIFY2(faulty.value(QStringLiteral("trap")).toString().contains(QLatin1String("trap")),
                 qPrintable(faulty.value(QStringLiteral("trap")).toString()));
        QVERIFY(!faulty.value(QStringLiteral("returned")).toBool());
        const QJsonArray clickOnly = faulty.value(QStringLiteral("clickOnly")).toArray();
        QVERIFY2(clickOnly.size() == 1, qPrintable(chain({{QStringLiteral("chain"), clickOnly}})));
        QCOMPARE(clickOnly.first()[QStringLiteral("owner")].toString(),
                 QStringLiteral("clickOnlyTile"));
        QCOMPARE(clickOnly.first()[QStringLiteral("type")].toString(), QStringLiteral("MouseArea"));

        {
            const QJsonObject clean = walk(QStringLiteral("Focus probe clean"), "Tab");
            QVERIFY2(clean.value(QStringLiteral("returned")).toBool(),
                     qPrintable(clean.value(QStringLiteral("trap")).toString()
                                + QStringLiteral(": ") + chain(clean)));
            QVERIFY(clean.value(QStringLiteral("clickOnly")).toArray().isEmpty());
            QStringList names;
            for (const QJsonValue &item : clean.value(QStringLiteral("chain")).toArray())
                names.append(item[QStringLiteral("objectName")].toString());
            const QStringList wanted {QStringLiteral("cleanFirst"), QString(),
                                      QStringLiteral("cleanField"), QStringLiteral("focusableTile"),
                                      QStringLiteral("cleanFirst")};
            QCOMPARE(names, wanted);
        }
        QVERIFY(succeeds("close", {{QStringLiteral("window"), QStringLiteral("Focus probe")}}));
        QVERIFY(
            succeeds("close", {{QStringLiteral("window"), QStringLiteral("Focus probe clean")}}));
        // The keys go to the main window again: a walk of no step activates it.
        QVERIFY(walk(kTitle, "Tab", 0).value(QStringLiteral("ok")).toBool());
    }

private:
    QString screens() const { return QStringLiteral(VORLANE_SCREENS_DIR "/KeyboardRoad"); }

    bool start()
    {
        if (!m_instance) {
            m_instance = std::make_unique<ProgramInstance>(QStringLiteral("KeyboardRoad"),
                                                           m_servers.url());
            ProgramRun &run = m_instance->run();
            // This desktop is the main device: no device-linking screen covers the window.
            run.addArgument(QStringLiteral("master"));
            run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            run.setEnvironment(QStringLiteral("DISPLAY"), m_display->name());
            run.setEnvironment(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        }
        if (!m_instance->startAndLogIn())
            return false;
        return shown(kTitle, QStringLiteral("active"));
    }

    // Until the window of that title is shown (or active).
    bool shown(const QString &title, const QString &state = QStringLiteral("visible")) const
    {
        return QTest::qWaitFor(
            [&] {
                const QJsonArray windows
                    = command("windows").value(QStringLiteral("windows")).toArray();
                for (const QJsonValue &window : windows)
                    if (window[QStringLiteral("title")].toString() == title
                        && window[state].toBool())
                        return true;
                return false;
            },
            ProgramRun::kStartTimeoutMs);
    }

    QJsonObject command(const char *name, QJsonObject arguments = {}) const
    {
        arguments.insert(QStringLiteral("cmd"), QLatin1String(name));
        return m_instance->command(arguments);
    }

    static QString error(const QJsonObject &answer)
    {
        return answer.value(QStringLiteral("error")).toString();
    }

    static QString qmlWarnings(const QString &log)
    {
        static const QRegularExpression warning(QStringLiteral("qrc:/\\S+\\.qml:\\d+"));
        // Each warning with the lines before it, which tell the step.
        const QStringList all = log.split(QLatin1Char('\n'));
        QStringList lines;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (warning.match(all.at(i)).hasMatch())
                for (qsizetype j = qMax<qsizetype>(0, i - 6); j <= i; ++j)
                    lines.append(all.at(j).left(240));
        return lines.join(QLatin1Char('\n'));
    }

    static QString chain(const QJsonObject &walked)
    {
        QStringList items;
        for (const QJsonValue &item : walked.value(QStringLiteral("chain")).toArray())
            items.append(describe(item.toObject()));
        return items.join(QStringLiteral(" -> "));
    }

    bool succeeds(const char *name, const QJsonObject &arguments)
    {
        const QJsonObject answer = command(name, arguments);
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << name << error(answer);
        return answer.value(QStringLiteral("ok")).toBool();
    }

    QJsonObject walk(const QString &window, const char *direction, int maxSteps = 80)
    {
        const QJsonObject answer = command("focusWalk",
                                           {{QStringLiteral("window"), window},
                                            {QStringLiteral("key"), QLatin1String(direction)},
                                            {QStringLiteral("maxSteps"), maxSteps}});
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << "focusWalk" << error(answer);
        return answer;
    }

    bool act(const Action &action)
    {
        switch (action.kind) {
        case Action::Key:
            // To the window with the keyboard focus, as a menu's own window may be.
            return succeeds("key",
                            {{QStringLiteral("key"), action.value},
                             {QStringLiteral("modifiers"), action.modifiers}});
        case Action::Type:
            return succeeds("type", {{QStringLiteral("text"), action.value}});
        case Action::TabTo:
            // The focused item is read by a walk of no step: names repeat on hidden pages.
            for (int press = 0; press < kTabReach; ++press) {
                const QJsonArray focused
                    = walk(kTitle, "Tab", 0).value(QStringLiteral("chain")).toArray();
                if (!focused.isEmpty()
                    && focused.first()[QStringLiteral("objectName")].toString() == action.value)
                    return true;
                if (!succeeds("key",
                              {{QStringLiteral("key"), QStringLiteral("Tab")},
                               {QStringLiteral("window"), kTitle}}))
                    return false;
            }
            qWarning().noquote() << "Tab never reached" << action.value;
            return false;
        }
        return false;
    }

    bool waitFor(const QString &objectName, const QString &property, const QJsonValue &value)
    {
        const QJsonObject answer = command("waitFor",
                                           {{QStringLiteral("objectName"), objectName},
                                            {QStringLiteral("property"), property},
                                            {QStringLiteral("value"), value},
                                            {QStringLiteral("timeoutMs"), kWaitMs}});
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << error(answer);
        return answer.value(QStringLiteral("ok")).toBool();
    }

    static QString fileName(QString name)
    {
        return name.replace(QLatin1Char(' '), QLatin1Char('-'));
    }

    // The window as it stands and the program's whole log beside the step's pictures.
    void keepFailed(const QString &name)
    {
        const QString base = screens() + QLatin1Char('/') + fileName(name);
        QFile log(base + QStringLiteral("-failed.log"));
        if (log.open(QIODevice::WriteOnly))
            log.write(m_instance->run().log().toUtf8());
        grab(name + QStringLiteral(" failed"));
        qWarning().noquote() << "the program's log and the window:"
                             << base + QStringLiteral("-failed.*");
    }

    void grab(const QString &name)
    {
        const QString path = screens() + QLatin1Char('/') + fileName(name) + QStringLiteral(".png");
        const QJsonObject grabbed
            = command("grab", {{QStringLiteral("path"), path}, {QStringLiteral("window"), kTitle}});
        QVERIFY2(grabbed.value(QStringLiteral("ok")).toBool(), qPrintable(error(grabbed)));
    }

    std::unique_ptr<XvfbDisplay> m_display;
    EventServers m_servers;
    std::unique_ptr<ProgramInstance> m_instance;
    qsizetype m_logChecked = 0;
};

VORLANE_TEST_MAIN(KeyboardRoadTest)

#include "KeyboardRoadTest.moc"
