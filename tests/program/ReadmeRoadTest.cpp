// The README's run as a newcomer follows it, under one Xvfb display with a window manager:
// "bash scripts/run.sh" and "bash scripts/run.sh --second" on a fresh run folder, as the user
// the suite runs as (root on CI), with the test build in place of the program and nothing built
// (VORLANE_RUN_PROGRAM). Clicks and keys alone drive the windows; the control socket reads state
// back and grabs them. Both reach their main windows, the second adds the first by the link its
// profile shows (the stand-in server as it comes up), they write and call each other; the first
// window closed during the call is minimised, and its program ends with the call: the servers
// stay up for the second, which shows when they go and finds them again when the first run
// brings them back. There is no microphone or camera here: the call connects all the same, at
// both ends. A second run folder follows "A linked desktop": the linked window shows the
// account it was linked to.
#include "CallInstance.h"
#include "RoadInstance.h"
#include "RoadSteps.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

#include <signal.h>

namespace {

// A call window's web view is slow to start and connect.
constexpr int kCallWaitMs = 120000;
// How long the second is watched for a loss it must not show.
constexpr int kSteadyMs = 5000;

// The names the accounts start with: the default one, and a second instance's key.
const QString kFirstName = QStringLiteral("My contact");
const QString kSecondName = QStringLiteral("VorlaneDesktopSecond");
const QString kRequestText = QStringLiteral("May I add you?");
const QString kHello = QStringLiteral("Hello from the first window");
const QString kReply = QStringLiteral("Hello from the second window");
const QString kAway = QStringLiteral("Are you still there?");
// The second's name is elided in the first's chat list, by design.
const QStringList kLongName {QStringLiteral("chatName")};

// "bash scripts/run.sh" with arguments, as the README gives it, in the run folder.
std::unique_ptr<RoadInstance> readmeRun(const QStringList &arguments, const QString &runFolder,
                                        const QString &display)
{
    const bool second = arguments.contains(QStringLiteral("--second"));
    auto instance
        = std::make_unique<RoadInstance>(second ? kSecondName : QStringLiteral("VorlaneDesktop"),
                                         QString(), display, QStringLiteral("en"));
    if (!second)
        instance->setTitle(QStringLiteral("Vorlane"));
    ProgramRun &run = instance->run();
    run.setLauncher(QStringLiteral("/bin/bash"),
                    QStringList {QStringLiteral("scripts/run.sh")} + arguments,
                    QStringLiteral(VORLANE_SOURCE_DIR));
    run.setConfigHome(runFolder + QStringLiteral("/config"));
    run.setEnvironment(QStringLiteral("VORLANE_RUN_DIR"), runFolder);
    // All that differs from a newcomer's run: the test build, and no build.
    run.setEnvironment(QStringLiteral("VORLANE_RUN_PROGRAM"), QStringLiteral(VORLANE_TEST_PROGRAM));
    // Whatever the test runs set besides, the script and the program decide alone.
    for (const char *name : {"VORLANE_SERVER", "VORLANE_DEBUG_LOG", "QTWEBENGINE_CHROMIUM_FLAGS"})
        run.removeEnvironment(QLatin1String(name));
    return instance;
}

// The media connected, and the call window counts the call connected (its timer runs, the
// record gets its voice start): on this machine there is no microphone or camera, and the
// README runs the program without the tests' fake devices.
QString callConnected(RoadInstance &instance)
{
    QJsonObject state;
    const bool connected = QTest::qWaitFor(
        [&] {
            state = instance.callState();
            return CallInstance::isConnected(state)
                && state.value(QStringLiteral("windowConnected")).toBool();
        },
        kCallWaitMs);
    return connected
        ? QString()
        : QStringLiteral("callState: not connected (%1)")
              .arg(QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
}

// The call window is made hidden and shown once its page has connected.
QString callWindowShown(RoadInstance &instance)
{
    return QTest::qWaitFor(
               [&] { return instance.callState().value(QStringLiteral("visible")).toBool(); },
               kCallWaitMs)
        ? QString()
        : QStringLiteral("callState: the call window is not shown");
}

QString callClosed(RoadInstance &instance)
{
    return QTest::qWaitFor([&] { return CallInstance::isIdle(instance.callState()); }, kCallWaitMs)
        ? QString()
        : QStringLiteral("callState: a call or its window is left");
}

// As waitFor, as long as a call may take: a program whose web view starts can leave one command
// unanswered for long.
QString callWaitFor(RoadInstance &instance, const QString &objectName, const QString &property,
                    const QJsonValue &value)
{
    return QTest::qWaitFor([&] { return instance.item(objectName).value(property) == value; },
                           kCallWaitMs)
        ? QString()
        : QStringLiteral("%1.%2 is not %3").arg(objectName, property, value.toVariant().toString());
}

// The call's history record at that end: it counts as answered (a voice start, a duration),
// not as missed.
QString callAnswered(RoadInstance &instance, const QString &sessionId)
{
    const QJsonObject record
        = instance.command({{QStringLiteral("cmd"), QStringLiteral("callRecord")},
                            {QStringLiteral("sessionId"), sessionId}});
    return record.value(QStringLiteral("voiceStartedAt")).toString().toLongLong() > 0
            && record.value(QStringLiteral("duration")).toString().toLongLong() > 0
        ? QString()
        : QStringLiteral("callRecord: not answered (%1)")
              .arg(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

QString running(RoadInstance &instance)
{
    return instance.run().isRunning()
        ? QString()
        : QStringLiteral("the program ended with exit code %1").arg(instance.run().exitCode());
}

// The open chat is shown (its first positioning done) with the notice of the new friendship
// "... added to contacts" that its row announces as unread.
QString newFriendShown(RoadInstance &instance)
{
    for (const QString &failed :
         {instance.waitFor(QStringLiteral("chatMessagesArea"), QStringLiteral("opacity"), 1),
          instance.waitFor(QStringLiteral("systemMessageText"), QStringLiteral("visible"), true,
                           QStringLiteral("chatMessagesArea"))})
        if (!failed.isEmpty())
            return failed;
    return {};
}

// Types text into the open chat's composer and sends it with Return.
QString send(RoadInstance &instance, const QString &text)
{
    for (const QString &failed :
         {instance.click(QStringLiteral("messageField"), QStringLiteral("textBox")),
          instance.type(text),
          instance.waitFor(QStringLiteral("messageField"), QStringLiteral("text"), text,
                           QStringLiteral("textBox")),
          instance.key(QStringLiteral("Return")),
          instance.waitFor(QStringLiteral("messageField"), QStringLiteral("text"), QString(),
                           QStringLiteral("textBox"))})
        if (!failed.isEmpty())
            return failed;
    return {};
}

} // namespace

// The step's action: a reason fails the test, after both logs and windows are kept.
#define ROAD(action) \
    do { \
        const QString failed_ = (action); \
        if (!failed_.isEmpty()) { \
            report(); \
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(#action), failed_))); \
        } \
    } while (false)

class ReadmeRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runFolder.isValid());
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QString error;
        QVERIFY2(m_display->start(&error), qPrintable(error));
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_ROAD_DIR)));
        m_first = readmeRun({}, m_runFolder.path(), m_display->name());
        m_second = readmeRun({QStringLiteral("--second")}, m_runFolder.path(), m_display->name());
    }

    void road()
    {
        RoadInstance &a = *m_first;
        RoadInstance &b = *m_second;

        // Both are main devices: their main windows, no linking screen.
        ROAD(a.start());
        ROAD(b.start());
        for (RoadInstance *instance : {&a, &b}) {
            ROAD(instance->waitFor(QStringLiteral("syncSplashLoader"), QStringLiteral("active"),
                                   false));
            ROAD(instance->waitFor(QStringLiteral("stackLayout"), QStringLiteral("currentIndex"),
                                   1));
        }
        ROAD(shot(a, "01-start"));
        ROAD(shot(b, "01-start"));

        // The link the first one's profile shows, copied.
        ROAD(a.click(QStringLiteral("centralButton")));
        ROAD(a.waitFor(QStringLiteral("myProfilePage"), QStringLiteral("visible"), true));
        ROAD(a.reveal(QStringLiteral("copyLinkButton"), QStringLiteral("profileFlick")));
        ROAD(a.click(QStringLiteral("copyLinkButton")));
        QString link;
        QVERIFY(QTest::qWaitFor([&] { return !(link = a.clipboard()).isEmpty(); }));
        QCOMPARE(link,
                 a.item(QStringLiteral("linkLabel")).value(QStringLiteral("text")).toString());
        ROAD(shot(a, "02-profile-link", {QStringLiteral("linkLabel")}));

        // The second pastes it, finds the first and asks it.
        ROAD(b.click(QStringLiteral("contactsButton")));
        ROAD(RoadSteps::chooseFromMenu(b, QStringLiteral("addContactButton"), {}, QString(), {},
                                       QStringLiteral("addContactByLinkItem")));
        ROAD(b.waitFor(QStringLiteral("addContactTitle"), QStringLiteral("visible"), true));
        ROAD(b.key(QStringLiteral("Ctrl+V")));
        ROAD(b.waitFor(QStringLiteral("textField"), QStringLiteral("text"), link,
                       QStringLiteral("linkTextField")));
        ROAD(b.click(QStringLiteral("continueButton")));
        ROAD(b.waitFor(QStringLiteral("contactPage"), QStringLiteral("visible"), true));
        ROAD(b.click(QStringLiteral("requestRow")));
        ROAD(b.waitFor(QStringLiteral("friendRequestTitle"), QStringLiteral("visible"), true));
        ROAD(b.click(QStringLiteral("messageField"), QStringLiteral("messageBox")));
        ROAD(b.type(kRequestText));
        ROAD(b.click(QStringLiteral("sendRequestButton")));
        ROAD(b.gone(QStringLiteral("friendRequestTitle")));
        ROAD(shot(b, "03-request-sent"));

        // The first accepts; each lists the other by name.
        ROAD(a.click(QStringLiteral("contactsButton")));
        ROAD(a.waitFor(QStringLiteral("requestsCount"), QStringLiteral("text"),
                       QStringLiteral("1")));
        ROAD(a.click(QStringLiteral("requestsTabButton")));
        ROAD(a.click(QStringLiteral("confirmButton"), QStringLiteral("newRequestListView")));
        ROAD(a.click(QStringLiteral("contactsTabButton")));
        ROAD(a.waitFor(QStringLiteral("contactName"), QStringLiteral("visible"), true,
                       QStringLiteral("contactsList"), kSecondName));
        ROAD(b.gone(QStringLiteral("requestRow")));
        ROAD(b.click(QStringLiteral("contactsButton")));
        ROAD(b.waitFor(QStringLiteral("contactName"), QStringLiteral("visible"), true,
                       QStringLiteral("contactsList"), kFirstName));
        ROAD(shot(a, "04-friends"));
        ROAD(shot(b, "04-friends"));

        // One message each way, in chats that open on the notice of the new friendship.
        ROAD(a.click(QStringLiteral("chatsButton")));
        ROAD(a.click(QStringLiteral("chatName"), QStringLiteral("chatList"), kSecondName));
        ROAD(newFriendShown(a));
        ROAD(shot(a, "05-new-friend", kLongName));
        ROAD(send(a, kHello));
        ROAD(a.storedStatus(kHello, false, QStringLiteral("delivered")));
        ROAD(b.click(QStringLiteral("chatsButton")));
        ROAD(b.click(QStringLiteral("chatName"), QStringLiteral("chatList"), kFirstName));
        ROAD(newFriendShown(b));
        ROAD(b.waitFor(QStringLiteral("messageText"), QStringLiteral("visible"), true,
                       QStringLiteral("chatMessagesArea"), kHello));
        ROAD(send(b, kReply));
        ROAD(a.waitFor(QStringLiteral("messageText"), QStringLiteral("visible"), true,
                       QStringLiteral("chatMessagesArea"), kReply));
        // Both at their newest message: no fast scroll button over its status and time.
        for (RoadInstance *instance : {&a, &b})
            ROAD(instance->waitFor(QStringLiteral("fastScrollButton"), QStringLiteral("visible"),
                                   false));
        ROAD(shot(a, "05-messages", kLongName));
        ROAD(shot(b, "05-messages"));
        // Nothing has gone wrong so far: the first starts, the support chats, the friends and
        // the messages leave no warning or error in the logs, nor chatter.
        for (RoadInstance *instance : {&a, &b})
            ROAD(quietLog(*instance));

        // The first calls the second from the chat header, the second answers, the first hangs
        // up; both programs go on.
        ROAD(a.click(QStringLiteral("toolButtonMakeDirectCall")));
        ROAD(callWaitFor(b, QStringLiteral("incomingAcceptButton"), QStringLiteral("visible"),
                         true));
        ROAD(callWindowShown(b));
        ROAD(b.click(QStringLiteral("incomingAcceptButton")));
        ROAD(callConnected(a));
        ROAD(callConnected(b));
        ROAD(a.waitFor(QStringLiteral("declineButton"), QStringLiteral("visible"), true,
                       QStringLiteral("inCallScreen")));
        ROAD(callWindowShown(a));
        // Each one's chat header reads the other, in the call with it, as online.
        for (RoadInstance *instance : {&a, &b})
            ROAD(instance->waitFor(QStringLiteral("headerLastSeen"), QStringLiteral("text"),
                                   QStringLiteral("online")));
        const QString sessionA = a.callState().value(QStringLiteral("sessionId")).toString();
        const QString sessionB = b.callState().value(QStringLiteral("sessionId")).toString();
        // A second of talk, so that the records' durations count it.
        QTest::qWait(1000);
        ROAD(shot(a, "06-in-call", {}, QStringLiteral("callWindow")));
        ROAD(shot(b, "06-in-call", {}, QStringLiteral("callWindow")));
        // The first window closed during the call: it is only minimised, the call goes on.
        ROAD(requestClose(a));
        ROAD(minimised(a, true));
        ROAD(running(a));
        ROAD(shot(b, "07-first-minimised", {}, QStringLiteral("callWindow")));
        QVERIFY(grabScreen(QStringLiteral(VORLANE_ROAD_DIR "/readme-07-first-minimised.png")));
        // The hang-up in its call window ends the call, and then the program, as its close asked.
        // It may end before it answers the click.
        const QString hungUp
            = a.click(QStringLiteral("declineButton"), QStringLiteral("inCallScreen"));
        QVERIFY2(hungUp.isEmpty() || hungUp.endsWith(QLatin1String("no answer")),
                 qPrintable(hungUp));
        ROAD(callClosed(b));
        QVERIFY2(QTest::qWaitFor([&] { return !a.run().isRunning(); }, 60000),
                 "the first program runs on after the call that its close waited for");
        QCOMPARE(a.run().exitCode(), 0);
        ROAD(running(b));
        ROAD(b.waitFor(QStringLiteral("callCard"), QStringLiteral("visible"), true,
                       QStringLiteral("chatMessagesArea")));
        ROAD(callAnswered(b, sessionB));
        ROAD(shot(b, "07-call-ended"));

        // The first program ended: the servers stay for the second, which stays connected and
        // can still send.
        // It ends without a word to the terminal about the requests the close cancels.
        const QByteArray terminal = a.run().errors();
        QVERIFY2(!terminal.contains("OperationCanceledError"), terminal.constData());
        ROAD(steadilyConnected(b));
        ROAD(send(b, kAway));
        ROAD(b.storedStatus(kAway, false, QStringLiteral("sent")));
        ROAD(shot(b, "08-first-closed"));

        // The servers go: the second says so.
        ROAD(stopServers());
        ROAD(b.waitFor(QStringLiteral("connectionStatus"), QStringLiteral("visible"), true));
        // Faded in, for the picture.
        ROAD(b.waitFor(QStringLiteral("connectionStatus"), QStringLiteral("opacity"), 1));
        const QString shown = b.item(QStringLiteral("connectionStatusText"))
                                  .value(QStringLiteral("text"))
                                  .toString();
        QVERIFY2(shown == QLatin1String("Waiting for network")
                     || shown == QLatin1String("Connecting") || shown == QLatin1String("Loading"),
                 qPrintable(shown));
        // Nor does the chat header claim the first one online (seen within the minute): without
        // a connection the last moment known reads as a last-seen time.
        const QString presence
            = b.item(QStringLiteral("headerLastSeen")).value(QStringLiteral("text")).toString();
        QVERIFY2(presence.startsWith(QLatin1String("last seen")), qPrintable(presence));
        ROAD(shot(b, "09-servers-gone"));

        // The first run again brings them back where they were: the second finds them, and the
        // message it wrote meanwhile reaches the first.
        ROAD(a.start());
        // A second start of a data root without desktop notifications asks for them once
        // (the tests' programs have no session bus).
        ROAD(a.waitFor(QStringLiteral("notificationsPermissionTitle"), QStringLiteral("visible"),
                       true));
        ROAD(a.click(QStringLiteral("cancelButton")));
        ROAD(a.gone(QStringLiteral("notificationsPermissionTitle")));
        ROAD(b.waitFor(QStringLiteral("connectionStatus"), QStringLiteral("visible"), false));
        ROAD(a.waitFor(QStringLiteral("messageText"), QStringLiteral("visible"), true,
                       QStringLiteral("chatList"), kAway));
        ROAD(b.storedStatus(kAway, false, QStringLiteral("delivered")));
        // Its record of the call it ended with is kept.
        ROAD(callAnswered(a, sessionA));
        ROAD(shot(a, "10-servers-back", kLongName));
        ROAD(shot(b, "10-servers-back"));
        // The second start of the first data root is as quiet as its first.
        ROAD(quietLog(a, QStringLiteral(" I Starting ")));

        const QStringList secrets {kRequestText, kHello, kReply, kAway};
        for (RoadInstance *instance : {&a, &b}) {
            const QStringList bad = instance->badLogLines(secrets);
            QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
        }

        // The servers end with the last program of the folder.
        ROAD(closeWindow(b));
        ROAD(closeWindow(a));
        QVERIFY(QTest::qWaitFor([this] { return !QFile::exists(serversPidFile()); }, 30000));
        QVERIFY(!QFile::exists(m_runFolder.filePath(QStringLiteral("server-url"))));
    }

    // "A linked desktop" on a fresh run folder: "bash scripts/run.sh" and "bash scripts/run.sh
    // --second --linked". The link read from the QR code on the screen, typed into the first
    // window's "Linked devices" page, "Compress and upload", "Send Sync": the second leaves the
    // linking screen as the first one's account at once, its name and its link, and its log
    // holds no warning.
    void linkedDesktop()
    {
        QVERIFY(m_linkedFolder.isValid());
        m_main = readmeRun({}, m_linkedFolder.path(), m_display->name());
        m_linked = readmeRun({QStringLiteral("--second"), QStringLiteral("--linked")},
                             m_linkedFolder.path(), m_display->name());
        RoadInstance &a = *m_main;
        RoadInstance &c = *m_linked;
        ROAD(a.start());
        ROAD(a.waitFor(QStringLiteral("stackLayout"), QStringLiteral("currentIndex"), 1));
        ROAD(c.start());
        ROAD(c.waitFor(QStringLiteral("syncSplashLoader"), QStringLiteral("active"), true));

        // The linking screen, last opened, is on top: its QR code is in sight.
        QString syncLink;
        QVERIFY2(QTest::qWaitFor([&] { return !(syncLink = linkOnScreen()).isEmpty(); }, 30000),
                 "no sync link on the screen");
        const QUrlQuery query(QUrl(syncLink).query());
        const QString syncId = query.queryItemValue(QStringLiteral("sync_id"), QUrl::FullyDecoded);
        const QString syncPass
            = query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
        QVERIFY(!syncId.isEmpty() && !syncPass.isEmpty());

        // The first one's own link, to compare with what the linked window shows.
        ROAD(a.click(QStringLiteral("centralButton")));
        ROAD(a.waitFor(QStringLiteral("myProfilePage"), QStringLiteral("visible"), true));
        const QString mainLink
            = a.item(QStringLiteral("linkLabel")).value(QStringLiteral("text")).toString();
        QVERIFY(!mainLink.isEmpty());

        // The first window makes its support group once it has loaded its groups; a linked
        // desktop gets that group only with the main device's data. A snapshot sent before the
        // group is there leaves the linked one an owner record it has no group for.
        QVERIFY2(QTest::qWaitFor([&a] { return hasSupportGroup(a); }, RoadInstance::kWaitMs),
                 "the first window made no support group");

        ROAD(a.click(QStringLiteral("settingsButton")));
        ROAD(a.click(QStringLiteral("syncEntry")));
        ROAD(a.click(QStringLiteral("syncPassField")));
        ROAD(a.type(syncPass));
        ROAD(a.waitFor(QStringLiteral("syncPassField"), QStringLiteral("text"), syncPass));
        ROAD(a.click(QStringLiteral("syncIdField")));
        ROAD(a.type(syncId));
        ROAD(a.waitFor(QStringLiteral("syncIdField"), QStringLiteral("text"), syncId));
        ROAD(a.click(QStringLiteral("compressButton")));
        ROAD(a.waitFor(QStringLiteral("syncPutButton"), QStringLiteral("enabled"), true));
        ROAD(a.click(QStringLiteral("syncPutButton")));
        ROAD(a.waitFor(QStringLiteral("syncPutResult"), QStringLiteral("text"),
                       QStringLiteral("success")));
        ROAD(shot(a, "11-send-sync"));

        // The linked window: the first one's name and link, not those it had.
        ROAD(c.waitFor(QStringLiteral("syncSplashLoader"), QStringLiteral("active"), false));
        ROAD(c.click(QStringLiteral("settingsButton")));
        ROAD(c.waitFor(QStringLiteral("accountName"), QStringLiteral("text"), kFirstName));
        ROAD(c.click(QStringLiteral("centralButton")));
        ROAD(c.waitFor(QStringLiteral("myProfilePage"), QStringLiteral("visible"), true));
        ROAD(c.waitFor(QStringLiteral("infoName"), QStringLiteral("text"), kFirstName,
                       QStringLiteral("profileInfo")));
        ROAD(c.waitFor(QStringLiteral("linkLabel"), QStringLiteral("text"), mainLink));
        ROAD(shot(c, "12-linked-profile", {QStringLiteral("linkLabel")}));
        // Time for the account's devices to hear of the linking.
        QTest::qWait(2000);
        ROAD(quietLog(c));

        ROAD(closeWindow(c));
        ROAD(closeWindow(a));
        QVERIFY(QTest::qWaitFor([this] { return !QFile::exists(serversPidFile(m_linkedFolder)); },
                                30000));
    }

    void cleanupTestCase()
    {
        // A failed road leaves the servers running for the programs the instances kill.
        stopServers();
        stopServers(m_linkedFolder);
    }

private:
    static QString serversPidFile(const QTemporaryDir &runFolder)
    {
        return runFolder.filePath(QStringLiteral("servers/run-servers.pid"));
    }
    QString serversPidFile() const { return serversPidFile(m_runFolder); }

    // As a person stops the servers by hand, with the pid their script writes.
    QString stopServers() { return stopServers(m_runFolder); }
    static QString stopServers(const QTemporaryDir &runFolder)
    {
        QFile file(serversPidFile(runFolder));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no servers pid file");
        const qint64 pid = file.readAll().trimmed().toLongLong();
        if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
            return QStringLiteral("the servers' script %1 cannot be signalled").arg(pid);
        return QTest::qWaitFor([&] { return !QFile::exists(serversPidFile(runFolder)); }, 30000)
            ? QString()
            : QStringLiteral("the servers did not stop");
    }

    // The whole screen, windows and frames, into a picture, as ImageMagick's import grabs it.
    bool grabScreen(const QString &picture) const
    {
        QProcess grab;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display->name());
        grab.setProcessEnvironment(environment);
        grab.start(QStringLiteral("import"),
                   {QStringLiteral("-window"), QStringLiteral("root"), picture});
        return grab.waitForFinished(15000) && grab.exitCode() == 0;
    }

    // The README's way to the sync link: ImageMagick's grab of the screen, zbarimg's reading of
    // the QR code on it; empty while none is in sight.
    QString linkOnScreen() const
    {
        const QString picture = m_linkedFolder.filePath(QStringLiteral("screen.png"));
        if (!grabScreen(picture))
            return {};
        QProcess read;
        read.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("-q"), QStringLiteral("--raw"), picture});
        read.waitForFinished(15000);
        const QString text = QString::fromUtf8(read.readAllStandardOutput()).trimmed();
        return text.startsWith(QLatin1String("vorlane://sync?")) ? text : QString();
    }

    // xdotool with arguments on the test's display; its standard output.
    QByteArray xdotool(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display->name());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), arguments);
        process.waitForFinished(15000);
        return process.readAllStandardOutput();
    }

    // Alt+F4 to the window manager on the instance's main window, as a person closes it; ""
    // once its program has ended. The keys go only while that window is there: once it has
    // gone they would reach the other one.
    QString closeWindow(RoadInstance &instance)
    {
        for (int attempt = 0; attempt < 3 && instance.run().isRunning(); ++attempt) {
            const QByteArray window = mainWindowId(instance);
            if (window.isEmpty())
                break;
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                     QString::fromLatin1(window), QStringLiteral("key"),
                     QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
            if (QTest::qWaitFor([&] { return !instance.run().isRunning(); }, 15000))
                break;
        }
        // A program with a call page behind it takes its time to end.
        if (!QTest::qWaitFor([&] { return !instance.run().isRunning(); }, 60000))
            return QStringLiteral("%1 is still running after Alt+F4").arg(instance.title());
        return {};
    }

    // A close request to the instance's main window, as the window manager sends it. Not by
    // Alt+F4: with the call window up the keys would reach whichever window the window manager
    // lets keep the focus.
    static QString requestClose(RoadInstance &instance)
    {
        const QJsonObject answer
            = instance.command({{QStringLiteral("cmd"), QStringLiteral("close")},
                                {QStringLiteral("window"), instance.title()}});
        return answer.value(QStringLiteral("window")).toString() == instance.title()
            ? QString()
            : QStringLiteral("no close request reached %1").arg(instance.title());
    }

    // Until the instance's main window is minimised (or not).
    static QString minimised(RoadInstance &instance, bool wanted)
    {
        const auto state = [&] {
            const QJsonArray windows
                = instance.command({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                      .value(QStringLiteral("windows"))
                      .toArray();
            for (const QJsonValue &window : windows)
                if (window[QStringLiteral("title")].toString() == instance.title())
                    return window[QStringLiteral("minimized")].toBool();
            return false;
        };
        return QTest::qWaitFor([&] { return state() == wanted; }, RoadInstance::kWaitMs)
            ? QString()
            : QStringLiteral("%1 is %2minimised")
                  .arg(instance.title(), QLatin1String(wanted ? "not " : ""));
    }

    // The X window of the instance's shown main window; empty when none is shown.
    QByteArray mainWindowId(const RoadInstance &instance)
    {
        // xdotool takes a pattern.
        QString title = instance.title();
        title.replace(QLatin1Char('('), QStringLiteral("\\("))
            .replace(QLatin1Char(')'), QStringLiteral("\\)"));
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
            .split('\n')
            .value(0)
            .trimmed();
    }

    // Whether the instance has stored a group with its keys (a new account's only one is its
    // support group).
    static bool hasSupportGroup(RoadInstance &instance)
    {
        const QJsonArray groups
            = instance.command({{QStringLiteral("cmd"), QStringLiteral("groups")}})
                  .value(QStringLiteral("groups"))
                  .toArray();
        return std::any_of(groups.begin(), groups.end(), [](const QJsonValue &group) {
            return !group[QStringLiteral("publicKey")].toString().isEmpty();
        });
    }

    // No warning or error line in the instance's log (after its last line holding from), and
    // none of the chatter that belongs at debug level.
    static QString quietLog(RoadInstance &instance, const QString &from = {})
    {
        QStringList found = instance.seriousLogLines(from);
        for (const QString &line : instance.run().log().split(QLatin1Char('\n')))
            for (const char *chatter : {"changeCurrentIndex", "empty pkHash"})
                if (line.contains(QLatin1String(chatter)))
                    found.append(line.left(300));
        return found.isEmpty()
            ? QString()
            : QStringLiteral("%1 logged:\n%2").arg(instance.title(), found.join(QLatin1Char('\n')));
    }

    // The event channel up and no connection banner, all the time it is watched.
    QString steadilyConnected(RoadInstance &instance)
    {
        const QString hidden = instance.waitFor(QStringLiteral("connectionStatus"),
                                                QStringLiteral("visible"), false);
        if (!hidden.isEmpty())
            return hidden;
        for (QDeadlineTimer watched(kSteadyMs); !watched.hasExpired(); QTest::qWait(500)) {
            const QJsonObject state
                = instance.command({{QStringLiteral("cmd"), QStringLiteral("state")}});
            if (!state.value(QStringLiteral("wsConnected")).toBool())
                return QStringLiteral("the event channel is down");
            if (instance.item(QStringLiteral("connectionStatus"))
                    .value(QStringLiteral("visible"))
                    .toBool())
                return QStringLiteral("the connection banner shows");
        }
        return {};
    }

    QString shot(RoadInstance &instance, const char *step, const QStringList &allowTruncated = {},
                 const QString &window = {})
    {
        const QString path
            = QStringLiteral("%1/readme-%2-%3.png")
                  .arg(QStringLiteral(VORLANE_ROAD_DIR), QLatin1String(step), letter(&instance));
        return instance.shot(
            path, {{QStringLiteral("allowTruncated"), QJsonArray::fromStringList(allowTruncated)}},
            window);
    }

    // The letter of an instance in the pictures' names: the first run's two, then the linked
    // run's main device and linked desktop.
    QString letter(const RoadInstance *instance) const
    {
        if (instance == m_first.get())
            return QStringLiteral("a");
        if (instance == m_second.get())
            return QStringLiteral("b");
        return instance == m_main.get() ? QStringLiteral("main") : QStringLiteral("linked");
    }

    // The logs' ends, and the windows as they stand beside the pictures.
    void report()
    {
        for (RoadInstance *instance :
             {m_first.get(), m_second.get(), m_main.get(), m_linked.get()}) {
            if (!instance)
                continue;
            ProgramRun &run = instance->run();
            qWarning().noquote() << "==" << instance->title() << "log ends:\n"
                                 << run.log().right(4000);
            if (!run.isRunning())
                qWarning().noquote() << "==" << instance->title() << "ended with exit code"
                                     << run.exitCode() << ", its output:\n"
                                     << QString::fromUtf8(run.errors().right(6000));
            else
                instance->shot(QStringLiteral("%1/readme-failed-%2.png")
                                   .arg(QStringLiteral(VORLANE_ROAD_DIR), letter(instance)));
        }
        qWarning().noquote() << "== servers:\n"
                             << QString::fromUtf8(readAll(m_runFolder.filePath(
                                    QStringLiteral("servers/run-servers.log"))));
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(4000) : QByteArray();
    }

    QTemporaryDir m_runFolder;
    QTemporaryDir m_linkedFolder;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<RoadInstance> m_first;
    std::unique_ptr<RoadInstance> m_second;
    // The linked desktop's run: its main device, and the desktop linked to it.
    std::unique_ptr<RoadInstance> m_main;
    std::unique_ptr<RoadInstance> m_linked;
};

VORLANE_TEST_MAIN(ReadmeRoadTest)

#include "ReadmeRoadTest.moc"
