/*
 * These tests follow a notification from its content object to the desktop service and back to the
 * signal that opens a chat or a profile. The first group uses BaseNotificationManager, the dummy
 * and NotificationTexts without any bus, and plays the service's part by emitting the manager's
 * signals directly. The second group runs NotificationManagerLinux against a mock service on a
 * private D-Bus, started once and shared, whose recorded calls are cleared before each test.
 * Posting is asynchronous: a test waits for notifyFinished, which carries the identifier and
 * whether posting worked, before it asks for a server id or looks at the calls.
 */
#include "app/notifications/BaseNotificationManager.h"
#include "app/notifications/FriendRequestNotificationContent.h"
#include "app/notifications/MessageNotificationContent.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "app/notifications/NotificationManagerLinux.h"
#include "app/notifications/NotificationTexts.h"

#include "DbusTestBus.h"
#include "support/TestMain.h"

#include <QDBusArgument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace notifications;

namespace {

// The service uses the same string as bus name and as interface name, so this constant is passed
// for both.
const QString kName = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

// Returns a bare pointer that the caller must place: the tests either pass it straight to notify()
// and do not delete it, or wrap it in a unique_ptr.
MessageNotificationContent *message(const QString &messageId, const QString &title = u"Ann"_s,
                                    const QString &body = u"hello"_s)
{
    auto *content = new MessageNotificationContent;
    content->messageId = messageId;
    content->title = title;
    content->body = body;
    return content;
}

// The status is a plain int, so a test can also pass a number that matches no known status.
FriendRequestNotificationContent *request(const QString &requestId, int status,
                                          const QString &pkHash = u"aGFzaA=="_s)
{
    auto *content = new FriendRequestNotificationContent;
    content->requestId = requestId;
    content->status = status;
    content->pkHash = pkHash;
    content->name = u"Bob"_s;
    return content;
}

// Argument 6 of Notify is the hints map. A map nested in a list of arguments arrives still packed
// as a QDBusArgument, so it needs qdbus_cast before its keys can be read.
QVariantMap hintsOf(const QVariantList &notifyCall)
{
    return qdbus_cast<QVariantMap>(notifyCall.at(6).value<QDBusArgument>());
}

} // namespace

class DesktopNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void clickOpensWhatTheNotificationIsAbout_data();
    void clickOpensWhatTheNotificationIsAbout();
    void permissionReportsAreAlwaysSignalled();
    void dummyShowsNothing();
    void texts_data();
    void texts();

    void postsEscapedTextsAndHints_data();
    void postsEscapedTextsAndHints();
    void clickFromTheServiceReachesTheManager();
    void clickFromAnotherSenderIsIgnored();
    void removalClosesTheFirstMatch();
    void missingServiceDoesNotStall_data();
    void missingServiceDoesNotStall();
    void closedNotificationLeavesNothing();

private:
    // Gives the Notify calls the mock has recorded since init() last cleared them.
    QList<QVariantList> notifyCalls() const { return m_bus.methodCalls(kName, kPath, u"Notify"_s); }

    // One bus for the whole class, because starting a bus and a mock for each row would be slow.
    // Tests must therefore not leave changes on it that a later one would notice.
    DbusTestBus m_bus;
};

// The bus has to be up before the mock can claim the service name on it. If either fails, Qt Test
// skips the remaining tests, so none of them runs without a service.
void DesktopNotificationsTest::initTestCase()
{
    QString error;
    QVERIFY2(m_bus.start(&error), qPrintable(error));
    QVERIFY2(m_bus.startMock({u"--template"_s, u"notification_daemon"_s}, kName, &error),
             qPrintable(error));
}

// Qt Test runs this before each test function and each data row, which lets a test expect an exact
// number of recorded calls.
void DesktopNotificationsTest::init()
{
    m_bus.clearCalls(kName, kPath);
}

// A message opens its chat by message id and an accepted request opens the chat by key hash.
// Pending and rejected requests have no chat to open, so they lead to the profile.
void DesktopNotificationsTest::clickOpensWhatTheNotificationIsAbout_data()
{
    QTest::addColumn<int>("kind"); // -1 message, else a friend-request status
    QTest::addColumn<QString>("signal");

    QTest::newRow("message") << -1 << u"chat by message"_s;
    QTest::newRow("request pending")
        << int(FriendRequestNotificationContent::Pending) << u"profile"_s;
    QTest::newRow("request accepted")
        << int(FriendRequestNotificationContent::Accepted) << u"chat by hash"_s;
    QTest::newRow("request rejected")
        << int(FriendRequestNotificationContent::Rejected) << u"profile"_s;
}

void DesktopNotificationsTest::clickOpensWhatTheNotificationIsAbout()
{
    QFETCH(int, kind);
    QFETCH(QString, signal);
    // The base class is enough here: it keeps the content under the given identifier and reacts to
    // clicked(), while nothing is shown.
    BaseNotificationManager manager;
    QSignalSpy byMessage(&manager, &INotificationManager::openChatByMessageId);
    QSignalSpy byHash(&manager, &INotificationManager::openChatByHash);
    QSignalSpy profile(&manager, &INotificationManager::openProfile);
    if (kind < 0)
        manager.notify(message(u"1700000000001"_s), u"n1"_s);
    else
        manager.notify(request(u"55"_s, kind), u"n1"_s);

    emit manager.clicked(u"n1"_s);
    emit manager.clicked(u"n1"_s); // the entry is gone after the first click
    emit manager.clicked(u"unknown"_s);
    QCOMPARE(manager.notificationCount(), 0);

    // Checks all three signals and not just the expected one: that one must have fired exactly
    // once and the others not at all. The repeated click and the unknown identifier would show up
    // here as extra counts.
    const QMap<QString, QSignalSpy *> spies {
        {u"chat by message"_s, &byMessage}, {u"chat by hash"_s, &byHash}, {u"profile"_s, &profile}};
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        QCOMPARE(it.value()->count(), it.key() == signal ? 1 : 0);
    // Chats of messages are found by message id, while both request signals carry the pkHash and
    // not the request id.
    const QString expected = kind < 0 ? u"1700000000001"_s : u"aGFzaA=="_s;
    QCOMPARE(spies.value(signal)->first().first().toString(), expected);
}

// Each report is signalled even when the status stays the same, so a listener waiting for an
// answer gets one every time.
void DesktopNotificationsTest::permissionReportsAreAlwaysSignalled()
{
    BaseNotificationManager manager;
    QCOMPARE(manager.permissionStatus(), INotificationManager::Undefined);
    QSignalSpy changes(&manager, &INotificationManager::permissionStatusChanged);
    emit manager.permissionRequested(false);
    emit manager.permissionRequested(false);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(manager.permissionStatus(), INotificationManager::Denied);
    emit manager.permissionRequested(true);
    QCOMPARE(manager.permissionStatus(), INotificationManager::Granted);
    emit manager.permissionDenied();
    QCOMPARE(manager.permissionStatus(), INotificationManager::Denied);
    emit manager.permissionGranted();
    QCOMPARE(manager.permissionStatus(), INotificationManager::Granted);
    // Two equal denials, then granted, denied and granted again: 2 + 3 = 5 signals, one for each
    // report.
    QCOMPARE(changes.count(), 5);
    QCOMPARE(changes.last().first().value<INotificationManager::PermissionStatus>(),
             INotificationManager::Granted);
}

void DesktopNotificationsTest::dummyShowsNothing()
{
    NotificationManagerDummy dummy;
    QSignalSpy changes(&dummy, &INotificationManager::permissionStatusChanged);
    // The cast makes the lookup of notify() start in the interface, whichever overloads the dummy
    // declares itself.
    static_cast<INotificationManager &>(dummy).notify(message(u"1"_s));
    dummy.removeById(u"1"_s);
    dummy.checkPermission();
    // The content is not kept either, so nothing piles up where notifications cannot be shown.
    QCOMPARE(dummy.notificationCount(), 0);
    QCOMPARE(dummy.permissionStatus(), INotificationManager::Undefined);
    QCOMPARE(changes.count(), 0);
}

void DesktopNotificationsTest::texts_data()
{
    QTest::addColumn<int>("kind"); // -1 message, -2 silent message, else a request status
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    QTest::newRow("message") << -1 << QString() << u"Ann"_s << u"hello"_s;
    // Silence is made visible in the title: a space and the crossed-out bell are appended, while
    // the body stays the same.
    QTest::newRow("silent message") << -2 << QString() << u"Ann \U0001F515"_s << u"hello"_s;
    QTest::newRow("pending") << 0 << u"Bob"_s << u"Contact request"_s
                             << u"Bob wants to add you as a contact"_s;
    QTest::newRow("accepted") << 1 << u"Bob"_s << u"Request accepted"_s
                              << u"Bob has added you as a contact"_s;
    QTest::newRow("rejected") << 2 << u"Bob"_s << u"Request denied"_s
                              << u"Bob hasn't added you as a contact"_s;
    // The name contains sequences that formatting or replacement code might treat as special. They
    // must appear unchanged, so the name has to be inserted as plain text.
    QTest::newRow("name holding the placeholder") << 0 << u"%@ and $&"_s << u"Contact request"_s
                                                  << u"%@ and $& wants to add you as a contact"_s;
    // A status outside the known ones gives an empty title and body, not the wording of some other
    // status.
    QTest::newRow("unknown status") << 7 << u"Bob"_s << QString() << QString();
}

void DesktopNotificationsTest::texts()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, body);
    // The unique_ptr owns the content for the whole test, since NotificationTexts::from() only
    // gets a reference. The typed pointers m and r exist just to set fields before it takes over.
    std::unique_ptr<INotificationContent> content;
    if (kind < 0) {
        auto *m = message(u"1"_s);
        m->silent = kind == -2;
        content.reset(m);
    } else {
        auto *r = request(u"1"_s, kind);
        r->name = name;
        content.reset(r);
    }
    const NotificationTexts texts = NotificationTexts::from(*content);
    QCOMPARE(texts.title, title);
    QCOMPARE(texts.body, body);
    QCOMPARE(texts.silent, kind == -2);
}

void DesktopNotificationsTest::postsEscapedTextsAndHints_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("imagePath");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("shownBody");

    QTest::newRow("plain") << u"Ann"_s << QString() << u"hello"_s << false << QString() << u"Ann"_s
                           << u"hello"_s;
    // Markup is read in the body only: a title is shown as it is.
    QTest::newRow("markup escaped in the body")
        << u"<b>Ann & Bob</b>"_s << QString() << u"<a href=\"x\">hi</a>"_s << false << QString()
        << u"<b>Ann & Bob</b>"_s << u"&lt;a href=&quot;x&quot;&gt;hi&lt;/a&gt;"_s;
    // The subtitle becomes the first line of the body, so it is escaped as well: "Tom & Jerry" and
    // "1 < 2" give "Tom &amp; Jerry", a line break and "1 &lt; 2". An empty subtitle adds no line
    // break, as the row "plain" shows.
    QTest::newRow("ampersand in the title")
        << u"Ann & Bob"_s << u"Tom & Jerry"_s << u"1 < 2"_s << false << QString() << u"Ann & Bob"_s
        << u"Tom &amp; Jerry\n1 &lt; 2"_s;
    QTest::newRow("group sender leads the body") << u"Team"_s << u"Ann"_s << u"hello"_s << false
                                                 << QString() << u"Team"_s << u"Ann\nhello"_s;
    // The space in the file name checks that the path survives being turned into a URL and back.
    QTest::newRow("silent with avatar")
        << u"Ann"_s << QString() << u"psst"_s << true << u"/tmp/avatars/ann one.png"_s
        << u"Ann \U0001F515"_s << u"psst"_s;
}

void DesktopNotificationsTest::postsEscapedTextsAndHints()
{
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, body);
    QFETCH(bool, silent);
    QFETCH(QString, imagePath);
    QFETCH(QString, summary);
    QFETCH(QString, shownBody);

    NotificationManagerLinux manager(m_bus.connection(), nullptr);
    // Created before notify(), so the result cannot be missed.
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    auto *content = message(u"1700000000001"_s, title, body);
    content->subtitle = subtitle;
    content->silent = silent;
    content->imagePath = imagePath;
    manager.notify(content);
    QVERIFY(finished.wait(30000));
    QVERIFY(finished.first().at(1).toBool());
    // The permission status may change after notifyFinished, so it is polled and not compared at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(manager.permissionStatus(), INotificationManager::Granted, 30000);

    const QList<QVariantList> calls = notifyCalls();
    QCOMPARE(calls.size(), 1);
    const QVariantList &call = calls.first();
    // Notify takes eight arguments: application name, id to replace, icon, summary, body, actions,
    // hints and timeout. The indexes below follow that order.
    QCOMPARE(call.size(), 8);
    QCOMPARE(call.at(1).toUInt(), 0u); // replaces nothing
    QCOMPARE(call.at(3).toString(), summary);
    QCOMPARE(call.at(4).toString(), shownBody);
    // Actions come as pairs of key and label. The key "default" stands for a click on the
    // notification itself and returns in ActionInvoked.
    QCOMPARE(call.at(5).toStringList(), (QStringList {u"default"_s, u"Open"_s}));
    // A timeout of -1 leaves it to the service how long the notification stays.
    QCOMPARE(call.at(7).toInt(), -1);
    const QVariantMap hints = hintsOf(call);
    // Urgency 1 is the normal level, for silent messages too; only the sound hints differ. A
    // silent message asks for suppression and names no sound, and the others do the reverse.
    QCOMPARE(hints.value(u"urgency"_s).toInt(), 1);
    QCOMPARE(hints.value(u"suppress-sound"_s).toBool(), silent);
    QCOMPARE(hints.contains(u"sound-name"_s), !silent);
    // The hint is absent without an image. Otherwise it holds a file URL, so it is converted back
    // to a local path before the comparison.
    if (imagePath.isEmpty())
        QVERIFY(!hints.contains(u"image-path"_s));
    else
        QCOMPARE(QUrl(hints.value(u"image-path"_s).toString()).toLocalFile(), imagePath);
}

void DesktopNotificationsTest::clickFromTheServiceReachesTheManager()
{
    NotificationManagerLinux manager(m_bus.connection(), nullptr);
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    QSignalSpy clicked(&manager, &INotificationManager::clicked);
    QSignalSpy opened(&manager, &INotificationManager::openChatByMessageId);
    manager.notify(message(u"1700000000002"_s));
    QVERIFY(finished.wait(30000));
    // No identifier was passed to notify(), so the manager picked one, and the first argument of
    // notifyFinished is how the test learns it.
    const QString identifier = finished.first().first().toString();
    // The service knows the notification by its own number, not by the manager's identifier. Zero
    // means that there is none, which is why it is ruled out before being sent back.
    const uint serverId = manager.serverId(identifier);
    QVERIFY(serverId != 0);

    // The signature "us" is an unsigned id and a string, the action key. The manager has to
    // translate the id back to its identifier before it can emit clicked().
    QVERIFY(m_bus.emitSignal(kName, kPath, kName, u"ActionInvoked"_s, u"us"_s,
                             {serverId, u"default"_s}));
    QVERIFY(opened.wait(30000));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toString(), identifier);
    QCOMPARE(opened.first().first().toString(), u"1700000000002"_s);
    // A click uses the entry up, just as in the base manager.
    QVERIFY(!manager.hasNotification(identifier));
}

// A signal that looks like the service's but comes from another connection opens nothing.
void DesktopNotificationsTest::clickFromAnotherSenderIsIgnored()
{
    const QString impostor = u"org.example.Impostor"_s;
    QString error;
    // A second mock with its own bus name offers the same object path and interface as the
    // service, so the sender is the only thing that tells their signals apart.
    QVERIFY2(m_bus.startMock({impostor, kPath, kName}, impostor, &error), qPrintable(error));
    NotificationManagerLinux manager(m_bus.connection(), nullptr);
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    QSignalSpy opened(&manager, &INotificationManager::openChatByMessageId);
    manager.notify(message(u"1700000000003"_s));
    QVERIFY(finished.wait(30000));
    const QString identifier = finished.first().first().toString();
    const uint serverId = manager.serverId(identifier);

    QVERIFY(m_bus.emitSignal(impostor, kPath, kName, u"ActionInvoked"_s, u"us"_s,
                             {serverId, u"default"_s}));
    // The genuine click afterwards proves the impostor's signal was delivered first and dropped.
    QVERIFY(m_bus.emitSignal(kName, kPath, kName, u"ActionInvoked"_s, u"us"_s,
                             {serverId, u"default"_s}));
    QVERIFY(opened.wait(30000));
    QTest::qWait(200);
    QCOMPARE(opened.count(), 1);
    // The bus outlives this test, so the extra mock is stopped here.
    m_bus.stopMock(impostor);
}

// Two requests share the id "77", and removing by that id takes away only one of them, on the
// screen as well as in the manager.
void DesktopNotificationsTest::removalClosesTheFirstMatch()
{
    NotificationManagerLinux manager(m_bus.connection(), nullptr);
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    manager.notify(request(u"77"_s, FriendRequestNotificationContent::Pending));
    manager.notify(request(u"77"_s, FriendRequestNotificationContent::Accepted));
    manager.notify(message(u"5"_s));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
    QCOMPARE(manager.notificationCount(), 3);

    QStringList identifiers;
    for (const QVariantList &args : finished)
        identifiers << args.first().toString();
    // Results are expected in posting order, so the first two identifiers belong to the requests.
    // Sorting them finds the one the manager meets first, since it takes the match with the
    // smallest identifier.
    QStringList requestIds = identifiers.mid(0, 2);
    std::sort(requestIds.begin(), requestIds.end());
    // Read before the removal, because the identifier is no longer held afterwards and its server
    // id could not be looked up.
    const uint firstServerId = manager.serverId(requestIds.first());

    manager.removeById(u"77"_s);
    QCOMPARE(manager.notificationCount(), 2);
    QVERIFY(!manager.hasNotification(requestIds.first()));
    QVERIFY(manager.hasNotification(requestIds.last()));
    // The manager forgets the entry at once, but the call to the service travels over the bus, so
    // the test waits for it to be recorded.
    QTRY_COMPARE_WITH_TIMEOUT(m_bus.methodCalls(kName, kPath, u"CloseNotification"_s).size(), 1,
                              30000);
    QCOMPARE(m_bus.methodCalls(kName, kPath, u"CloseNotification"_s).first().first().toUInt(),
             firstServerId);

    // An id that matches nothing leaves the other entries alone.
    manager.removeById(u"does-not-exist"_s);
    QCOMPARE(manager.notificationCount(), 2);
}

void DesktopNotificationsTest::missingServiceDoesNotStall_data()
{
    QTest::addColumn<bool>("bus");
    QTest::newRow("a bus without the service") << true;
    // A call on a connection that never came up is never answered at all.
    QTest::newRow("no bus") << false;
}

void DesktopNotificationsTest::missingServiceDoesNotStall()
{
    QFETCH(bool, bus);
    // A bus of its own, because the shared one already has the mock service on it.
    DbusTestBus emptyBus;
    QTemporaryDir nowhere;
    QString error;
    if (bus)
        QVERIFY2(emptyBus.start(&error), qPrintable(error));
    // For the row without a bus the address points to a socket that does not exist in a fresh
    // folder. This gives a QDBusConnection object that is not connected.
    const QDBusConnection connection = bus
        ? emptyBus.connection()
        : QDBusConnection::connectToBus(u"unix:path="_s + nowhere.filePath(u"no-bus"_s),
                                        u"no-bus"_s);
    QVERIFY(connection.isConnected() == bus);
    NotificationManagerLinux manager(connection, nullptr);
    // Both spies are attached before control returns to the event loop, so the answer of the
    // background check cannot slip past them.
    QSignalSpy changes(&manager, &INotificationManager::permissionStatusChanged);
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    // The check runs in the background: nothing is answered during construction.
    QCOMPARE(manager.permissionStatus(), INotificationManager::Undefined);
    QCOMPARE(changes.count(), 0);
    QVERIFY(changes.wait(30000));
    QCOMPARE(manager.permissionStatus(), INotificationManager::Denied);

    manager.notify(message(u"9"_s));
    QVERIFY(finished.wait(30000));
    // A posting that cannot succeed still ends with notifyFinished, with false as its second
    // argument, so nobody waits for it forever.
    QVERIFY(!finished.first().at(1).toBool());
    QCOMPARE(changes.count(), 2); // reported again for the posting
    QCOMPARE(manager.permissionStatus(), INotificationManager::Denied);
    // Never shown, so it can never be clicked: its content is not kept.
    QCOMPARE(manager.notificationCount(), 0);
}

// A notification the service closed (expired, dismissed) can no longer be clicked: its content
// goes; one still shown stays.
void DesktopNotificationsTest::closedNotificationLeavesNothing()
{
    NotificationManagerLinux manager(m_bus.connection(), nullptr);
    QSignalSpy finished(&manager, &NotificationManagerLinux::notifyFinished);
    manager.notify(message(u"11"_s));
    manager.notify(message(u"12"_s));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
    // Whichever message finished first is closed and the other one stays; the test does not depend
    // on which is which.
    const QString closed = finished.first().first().toString();
    const QString shown = finished.last().first().toString();

    // The signature "uu" is the server id and the reason for closing, where 1 means that the
    // notification expired.
    QVERIFY(m_bus.emitSignal(kName, kPath, kName, u"NotificationClosed"_s, u"uu"_s,
                             {manager.serverId(closed), 1u}));
    // The signal comes over the bus, so the entry disappears some time later and has to be polled
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(!manager.hasNotification(closed), 30000);
    QVERIFY(manager.hasNotification(shown));
    QCOMPARE(manager.notificationCount(), 1);
}

VORLANE_TEST_MAIN(DesktopNotificationsTest)
#include "DesktopNotificationsTest.moc"
