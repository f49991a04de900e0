// The message and friend-request notification managers over a real account database and the
// freedesktop back-end, against python3-dbusmock's notification daemon on a private bus: whether
// a notification is posted, and the exact summary and body the daemon received.
#include "DbusTestBus.h"
#include "app/notifications/NotificationManagerLinux.h"
#include "app/settings/AppSettings.h"
#include "database/DatabaseManager.h"
#include "foundation/config/JsonConfig.h"
#include "messenger/messages/FriendRequestNotificationManager.h"
#include "messenger/messages/MessageNotificationManager.h"
#include "messenger/messages/NotificationEnvironment.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#include <memory>

using dwel::persistor::QProtobufPersistObject;

namespace {

const QString kName = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// Key hashes in these tests are plain words. They are only ever compared as strings, so this one
// stands for the user and "ann" for the other side.
const QString kNotifiedMe = QStringLiteral("me");
const QString kNotifiedAnn = QStringLiteral("ann");
const QString kTeamGroup = QStringLiteral("team-uuid");
// Waiting this long for a notification that must not come.
constexpr int kQuietMs = 300;

// Holds borrowed pointers and plain public fields, so a test row can change the chat state by
// assignment. The pointers belong to the unique_ptrs of the test class and are set anew by init()
// for each row.
class TestEnvironment : public vorlane::NotificationEnvironment
{
public:
    AppSettings *settings() const override { return m_settings; }
    DatabaseManager *database() const override { return m_db; }
    notifications::INotificationManager *notifications() const override { return m_back; }
    bool isMyPkHash(const QString &pkHash) const override { return pkHash == kNotifiedMe; }
    QString activeChat() const override { return m_activeChat; }
    bool hasActiveWindow() const override { return m_activeWindow; }
    QString avatarPath(const QString &) const override { return {}; }

    AppSettings *m_settings = nullptr;
    DatabaseManager *m_db = nullptr;
    notifications::INotificationManager *m_back = nullptr;
    QString m_activeChat;
    bool m_activeWindow = false;
};

} // namespace

class MessageNotificationTest : public QObject
{
    Q_OBJECT

private slots:
    // The bus and the mock daemon start once and serve all rows. QVERIFY2 leaves the function on
    // failure, so the mock is not started without a bus.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_bus.start(&error), qPrintable(error));
        QVERIFY2(
            m_bus.startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                            kName, &error),
            qPrintable(error));
    }

    // Runs before each data row. Each object gets raw pointers to those built before it, so the
    // order matters: config before settings, database and back-end before the environment,
    // environment before the managers.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_config = std::make_unique<dwel::config::JsonConfig>(
            m_dir->filePath(QStringLiteral("appsettings.json")));
        m_settings = std::make_unique<AppSettings>(m_config.get());
        m_db = std::make_unique<DatabaseManager>(m_dir->filePath(QStringLiteral("db.sqlite")));
        m_back = std::make_unique<notifications::NotificationManagerLinux>(m_bus.connection(),
                                                                           nullptr);
        // A fresh value drops the open chat and the active window of the previous row, which could
        // otherwise silence a later message from Ann.
        m_env = TestEnvironment();
        m_env.m_settings = m_settings.get();
        m_env.m_db = m_db.get();
        m_env.m_back = m_back.get();
        // No test passes a message to this manager; storing rows in the database is the only
        // trigger it gets.
        m_manager = std::make_unique<vorlane::MessageNotificationManager>(m_db->messages());
        m_manager->setEnvironment(&m_env);
        m_friendRequests = std::make_unique<vorlane::FriendRequestNotificationManager>();
        m_friendRequests->setEnvironment(&m_env);
        // The daemon's call log outlives the row, so it is emptied here. The checks for exactly 0
        // or 1 calls depend on that.
        m_bus.clearCalls(kName, kPath);

        // The contact and the group that the expected texts "Ann" and "Team" come from. Rows that
        // need a hidden or locked one load these records and store them changed.
        Proto::Contact ann;
        ann.setContactId(1);
        ann.setPkHash(kNotifiedAnn);
        ann.setName(QStringLiteral("Ann"));
        persist(m_db->wcontacts(), ann);
        Proto::Group team;
        team.setGroupId(1);
        team.setUuid(kTeamGroup);
        team.setName(QStringLiteral("Team"));
        persist(m_db->wgroups(), team);
    }

    // Takes things down from user to used: managers before back-end and database, settings before
    // their config, and the folder last, since the config and database paths lie in it. m_env
    // keeps its old pointers until the next init().
    void cleanup()
    {
        m_manager.reset();
        m_friendRequests.reset();
        m_back.reset();
        m_db.reset();
        m_settings.reset();
        m_config.reset();
        m_dir.reset();
    }

    // One newest message and the settings and chat state around it; an empty summary means no
    // notification.
    void messageNotifications_data()
    {
        // A space-separated list of marks that messageNotifications() turns into settings, records
        // and message fields. Empty means the plain case: a delivered direct message from Ann with
        // no chat open.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");

        const QString newMessage = QStringLiteral("New message");
        // The body must arrive with the ampersand and angle brackets written as entities, so
        // message text cannot act as markup in the daemon.
        QTest::newRow("text") << u""_s << u"text"_s << u"hi & <b>"_s << u"Ann"_s
                              << u"hi &amp; &lt;b&gt;"_s;
        QTest::newRow("notifications off") << u"off"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        // Hiding names replaces only the summary; the text of the message still shows.
        QTest::newRow("names hidden")
            << u"noNames"_s << u"text"_s << u"hi"_s << u"Vorlane"_s << u"hi"_s;
        // A hidden chat gives away neither name nor text, while the PIN-locked one below keeps the
        // name and replaces only the text.
        QTest::newRow("hidden chat")
            << u"hidden"_s << u"text"_s << u"secret"_s << u"Vorlane"_s << newMessage;
        QTest::newRow("PIN-locked chat")
            << u"pin"_s << u"text"_s << u"secret"_s << u"Ann"_s << newMessage;
        QTest::newRow("muted") << u"muted"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        // Silence takes both conditions, the chat open and the window active. The next row has the
        // same open chat with the window behind, and is notified.
        QTest::newRow("open chat, active window")
            << u"openActive"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        QTest::newRow("open chat, window behind")
            << u"openBehind"_s << u"text"_s << u"hi"_s << u"Ann"_s << u"hi"_s;
        QTest::newRow("own message") << u"own"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        QTest::newRow("read") << u"read"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        // The text is empty here, so the body comes from the message type. Its angle brackets are
        // escaped like those of typed text.
        QTest::newRow("voice") << u""_s << u"voice"_s << u""_s << u"Ann"_s
                               << u"&lt;Voice Message&gt;"_s;
        QTest::newRow("call") << u""_s << u"call"_s << u""_s << u"Ann"_s
                              << u"&lt;Missed call&gt;"_s;
        // In a group the summary names the group and the body starts with the sender on a line of
        // its own. With names hidden, as in the next row, that line goes too.
        QTest::newRow("group") << u"group"_s << u"text"_s << u"hi"_s << u"Team"_s << u"Ann\nhi"_s;
        QTest::newRow("group, names hidden")
            << u"group noNames"_s << u"text"_s << u"hi"_s << u"Vorlane"_s << u"hi"_s;
        QTest::newRow("hidden group")
            << u"group hiddenGroup"_s << u"text"_s << u"secret"_s << u"Vorlane"_s << newMessage;
        QTest::newRow("open group, active window")
            << u"group openActive"_s << u"text"_s << u"hi"_s << u""_s << u""_s;
        // For this type the text column holds the action, not something to show: "remove" gives a
        // fixed sentence, and "leave" in the next row gives no notification.
        QTest::newRow("member removal of me")
            << u"group toMe"_s << u"group_member_change"_s << u"remove"_s << u"Team"_s
            << u"You have been removed from the group"_s;
        QTest::newRow("member leaving")
            << u"group toMe"_s << u"group_member_change"_s << u"leave"_s << u""_s << u""_s;
    }

    void messageNotifications()
    {
        QFETCH(QString, setup);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        // SkipEmptyParts turns an empty setup into an empty list. Marks are compared whole, so
        // "hiddenGroup" does not also count as "hidden".
        const QStringList marks = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto has = [&](const char *mark) {
            return marks.contains(QLatin1String(mark));
        };
        m_settings->setNotificationEnable(!has("off"));
        m_settings->setNotificationShowName(!has("noNames"));
        const bool group = has("group");
        // Changes a copy of the stored contact, so its id, hash and name stay the same. With "pin"
        // alone, hidden is set to false.
        if (has("hidden") || has("pin")) {
            Proto::Contact ann = contact();
            ann.setHidden(has("hidden"));
            ann.setPinPass(has("pin") ? QStringLiteral("1234") : QString());
            persist(m_db->wcontacts(), ann);
        }
        if (has("hiddenGroup")) {
            // The result is dereferenced unchecked, so this relies on init() having stored the
            // group under this uuid.
            auto team = *QProtobufPersistObject::cast<Proto::Group>(
                m_db->groups()->loadByUnique(QStringLiteral("uuid"), kTeamGroup));
            team.setHidden(true);
            persist(m_db->wgroups(), team);
        }
        if (has("muted")) {
            // Muting is a property of the chat record, tied to Ann by her key hash. No other row
            // stores a chat, so those run without one.
            Proto::Chat chat;
            chat.setChatId(5);
            chat.setContactPkHash(kNotifiedAnn);
            chat.setMuted(true);
            persist(m_db->wchats(), chat);
        }
        if (has("openActive") || has("openBehind")) {
            m_env.m_activeChat = group ? kTeamGroup : kNotifiedAnn;
            m_env.m_activeWindow = has("openActive");
        }
        Proto::Message message = incoming(100, type, text);
        if (group)
            message.setGroupUuid(kTeamGroup);
        if (has("own"))
            message.setSenderPkHash(kNotifiedMe);
        if (has("read"))
            message.setStatus(QStringLiteral("read"));
        if (has("toMe"))
            message.setReceiverPkHash(kNotifiedMe);
        // Storing the message is what sets the manager going, so all settings, records and chat
        // state above must be in place first.
        persist(m_db->wmessages(), message);

        // The absence of a call cannot be awaited, so the row gives the daemon a fixed time and
        // then expects an empty log.
        if (summary.isEmpty()) {
            QTest::qWait(kQuietMs);
            QCOMPARE(notifyCalls().size(), 0);
            return;
        }
        QTRY_COMPARE(notifyCalls().size(), 1);
        // The arguments of Notify are application name, replaced id, icon, summary and body, in
        // this order, so 3 is the summary and 4 the body.
        QCOMPARE(notifyCalls().first().at(3).toString(), summary);
        QCOMPARE(notifyCalls().first().at(4).toString(), body);
    }

    // A batch gives one notification, for the newest; the same newest message inserted around
    // again (an older one arriving later) does not notify twice, nor does the one the newest's
    // removal leaves newest, which came before it.
    void batchAndRepeat()
    {
        m_env.m_activeChat.clear();
        dwel::persistor::Persistor::ObjectPtrVector batch;
        // Ids and times run from 200 to 209 with texts "m0" to "m9", so the last one appended is
        // the newest and gives the body "m9".
        for (int i = 0; i < 10; ++i)
            batch.append(QProtobufPersistObject::create(
                incoming(200 + i, QStringLiteral("text"), QStringLiteral("m%1").arg(i))));
        QVERIFY(m_db->wmessages()->persist(batch));
        QTRY_COMPARE(notifyCalls().size(), 1);
        QCOMPARE(notifyCalls().first().at(4).toString(), QStringLiteral("m9"));

        // Time 150 lies before the whole batch, so 209 is still the newest message and the count
        // stays at 1.
        persist(m_db->wmessages(), incoming(150, QStringLiteral("text"), QStringLiteral("old")));
        QTest::qWait(kQuietMs);
        QCOMPARE(notifyCalls().size(), 1);

        // With 209 gone, 208 is the newest. Storing 151 makes the table change once more, and 208
        // must stay silent because it is older than the 209 already notified.
        QVERIFY(m_db->wmessages()->removeByField(QStringLiteral("messageId"), 209));
        persist(m_db->wmessages(), incoming(151, QStringLiteral("text"), QStringLiteral("older")));
        QTest::qWait(kQuietMs);
        QCOMPARE(notifyCalls().size(), 1);
    }

    // Friend requests: the status text chooses the texts; anything but the exact words counts as
    // pending; switched off, nothing.
    void friendRequests_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("pending") << u"pending"_s << true << u"Contact request"_s
                                 << u"Ann wants to add you as a contact"_s;
        QTest::newRow("accepted") << u"accepted"_s << true << u"Request accepted"_s
                                  << u"Ann has added you as a contact"_s;
        QTest::newRow("rejected") << u"rejected"_s << true << u"Request denied"_s
                                  << u"Ann hasn't added you as a contact"_s;
        // The comparison is case-sensitive: "Accepted" is not "accepted", so it gets the texts of
        // a pending request.
        QTest::newRow("capitalised") << u"Accepted"_s << true << u"Contact request"_s
                                     << u"Ann wants to add you as a contact"_s;
        QTest::newRow("off") << u"pending"_s << false << u""_s << u""_s;
    }

    void friendRequests()
    {
        QFETCH(QString, status);
        QFETCH(bool, enabled);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        m_settings->setNotificationEnable(enabled);
        // Called directly, unlike the message manager: no request record is stored, and the status
        // under test goes in as an argument.
        m_friendRequests->createAndSendNotification(kNotifiedAnn, QStringLiteral("7"), status,
                                                    QStringLiteral("Ann"));
        if (summary.isEmpty()) {
            QTest::qWait(kQuietMs);
            QCOMPARE(notifyCalls().size(), 0);
            return;
        }
        QTRY_COMPARE(notifyCalls().size(), 1);
        QCOMPARE(notifyCalls().first().at(3).toString(), summary);
        QCOMPARE(notifyCalls().first().at(4).toString(), body);
    }

private:
    // QVERIFY leaves only this helper when a write fails: the test is marked as failed, but the
    // caller goes on with its next line.
    template<typename T>
    void persist(const dwel::persistor::PersistorPtr &table, const T &record)
    {
        QVERIFY(table->persist({QProtobufPersistObject::create(record)}));
    }

    // Returns a copy, so a change takes effect only once it is passed to persist(). Needs the
    // contact stored by init().
    Proto::Contact contact() const
    {
        return *QProtobufPersistObject::cast<Proto::Contact>(
            m_db->contacts()->loadByUnique(QStringLiteral("pkHash"), kNotifiedAnn));
    }

    // The id also serves as the time, so a higher id means a newer message. The defaults describe
    // an unread direct message from Ann to the user; callers override single fields before storing
    // it.
    static Proto::Message incoming(qint64 id, const QString &type, const QString &text)
    {
        Proto::Message message;
        message.setMessageId(id);
        message.setRemoteMessageId(id);
        message.setTime(id);
        message.setIncoming(true);
        message.setSenderPkHash(kNotifiedAnn);
        message.setReceiverPkHash(kNotifiedMe);
        message.setMessageType(type);
        message.setText(text);
        message.setStatus(QStringLiteral("delivered"));
        message.setExpiration(-1);
        return message;
    }

    // Reads the daemon's log anew on each call, which lets QTRY_COMPARE poll it. Each entry is the
    // argument list of one call.
    QList<QVariantList> notifyCalls() const
    {
        return m_bus.methodCalls(kName, kPath, QStringLiteral("Notify"));
    }

    // Declared first and so destroyed last, after the back-end that uses its connection.
    DbusTestBus m_bus;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<dwel::config::JsonConfig> m_config;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<notifications::NotificationManagerLinux> m_back;
    TestEnvironment m_env;
    std::unique_ptr<vorlane::MessageNotificationManager> m_manager;
    std::unique_ptr<vorlane::FriendRequestNotificationManager> m_friendRequests;
};

VORLANE_TEST_MAIN(MessageNotificationTest)
#include "MessageNotificationTest.moc"
