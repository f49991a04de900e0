// What the desktop notifications lead to in the real program: its main window under Xvfb with a
// window manager, its notification manager on a private session bus whose notification service
// is python3-dbusmock's, driven only by the service's signals and by clicks where a person makes
// them. The first report of the notification permission arms the warning, and the first start
// after a denial shows the permission popup once; a click on a friend request's notification
// opens the requester's profile, whose Reject and Confirm each do what they say. The requester is
// a whole messenger in the test's process on the same stand-in server.
#include "../messenger/messages/MessengerFixture.h"
#include "RoadInstance.h"

#include "DbusTestBus.h"
#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include "proto/friendrequest.qpb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kPopupTitle = QStringLiteral("notificationsPermissionTitle");
constexpr int kWaitMs = 30000;

// A value of the settings file by its dotted key; the file nests the key's parts.
QJsonValue stored(const QString &dataRoot, const QString &key)
{
    QFile file(dataRoot + QStringLiteral("/appsettings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonValue value = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString &part : key.split(QLatin1Char('.')))
        value = value.toObject().value(part);
    return value;
}

// The status of the stored friend request between the messenger's account and pkHash.
QString requestStatus(vorlane::Messenger *messenger, const QString &pkHash)
{
    using dwel::persistor::QProtobufPersistObject;
    for (const auto &object : messenger->db()->friendRequests()->load({}, {}, -1, -1)) {
        const auto row = QProtobufPersistObject::cast<Proto::FriendRequest>(object);
        if (row && (row->inviterPkHash() == pkHash || row->receiverPkHash() == pkHash))
            return row->status();
    }
    return {};
}

} // namespace

class NotificationRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_bus.start(&error), qPrintable(error));
        QVERIFY2(startNotificationService(&error), qPrintable(error));
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QVERIFY2(m_display->start(&error), qPrintable(error));
        m_program
            = std::make_unique<RoadInstance>(QStringLiteral("NotificationRoad"), m_servers.url(),
                                             m_display->name(), QStringLiteral("en"));
        m_program->run().setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                        m_bus.address());
    }

    void cleanupTestCase()
    {
        if (m_program && m_program->run().isRunning())
            m_program->run().stop();
    }

    // Notifications allowed at the first start: nothing shows, the warning is armed for a later
    // denial. The service gone at the next start: the popup shows once, and Cancel closes it.
    void permissionPopupAfterADenial()
    {
        QVERIFY2(m_program->start().isEmpty(), "the first start");
        const QString root = m_program->run().dataRoot();
        QTest::qWait(2000);
        QVERIFY(!popupShown());
        QVERIFY(m_program->run().stop());
        QCOMPARE(stored(root, QStringLiteral("notifications.showPermissionWarning")),
                 QJsonValue(true));
        QCOMPARE(stored(root, QStringLiteral("notifications.permissionWasGranted")),
                 QJsonValue(true));

        m_bus.stopMock(kService);
        QVERIFY2(m_program->start().isEmpty(), "the start without a notification service");
        QVERIFY2(m_program->waitFor(kPopupTitle, QStringLiteral("visible"), true).isEmpty(),
                 "no permission popup");
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_SCREENS_DIR "/NotificationRoad")));
        const QString popupShot = m_program->shot(
            QStringLiteral(VORLANE_SCREENS_DIR "/NotificationRoad/permission-popup.png"), {});
        QVERIFY2(popupShot.isEmpty(), qPrintable(popupShot));
        QVERIFY2(m_program->click(QStringLiteral("cancelButton"), {}, QStringLiteral("Cancel"))
                     .isEmpty(),
                 "Cancel of the permission popup");
        QVERIFY(m_program->gone(kPopupTitle).isEmpty());
        QVERIFY(m_program->run().stop());
        QCOMPARE(stored(root, QStringLiteral("notifications.showPermissionWarning")),
                 QJsonValue(false));
        QCOMPARE(stored(root, QStringLiteral("notifications.permissionWasGranted")),
                 QJsonValue(false));

        QString error;
        QVERIFY2(startNotificationService(&error), qPrintable(error));
        QVERIFY2(m_program->start().isEmpty(), "the start with the service back");
        QTest::qWait(2000);
        QVERIFY(!popupShown());
    }

    // A friend request arrives as a desktop notification; its click brings the requester's
    // profile over the right pane. Reject, pressed where it is drawn, asks first (No sends
    // nothing); Confirm accepts.
    void friendRequestNotificationOpensTheProfile()
    {
        // Also on its own, or after the test before stopped half-way.
        QString error;
        if (!m_bus.hasOwner(kService))
            QVERIFY2(startNotificationService(&error), qPrintable(error));
        if (!m_program->run().isRunning())
            QVERIFY2(m_program->start().isEmpty(), "the start");
        MessengerFixture requester(m_servers);
        QVERIFY(requester.isValid() && requester.start());
        vorlane::Messenger *messenger = requester.messenger();
        // The name the server gives the requester's profile and request.
        controlCall(m_servers.serverUrl(), "PATCH", QStringLiteral("/users/") + requester.pkHash(),
                    {{QStringLiteral("name"), QStringLiteral("Rosa Requester")}});
        const QString own = m_program->pkHash();
        QVERIFY(!own.isEmpty());
        QVERIFY(messenger->contacts()->importContact(vorlane::ContactManager::generateContactLink(
            own, QStringLiteral("Notified"), QString(), QString())));
        QVERIFY(QTest::qWaitFor(
            [&] { return messenger->net()->cryptoEngine()->isHavePubkey(own.toLatin1()); },
            kWaitMs));
        const auto posted = [this] {
            return m_bus.methodCalls(kService, kPath, QStringLiteral("Notify")).size();
        };
        const qsizetype before = posted();
        messenger->contacts()->sendFriendRequest(own, QStringLiteral("Hello from the road"));
        QVERIFY2(QTest::qWaitFor([&] { return posted() > before; }, kWaitMs),
                 "no notification was posted");
        // The service numbers its notifications from 1 in the order they came. The program
        // knows the number once the service's answer has reached it, a moment after the service
        // saw the call: until then a click is ignored, and a person clicks again.
        const uint serverId = uint(posted());
        const auto opened = [&] {
            return m_program->item(QStringLiteral("contactPage"))
                .value(QStringLiteral("visible"))
                .toBool();
        };
        for (int click = 0; click < 10 && !opened(); ++click) {
            QVERIFY(m_bus.emitSignal(kService, kPath, kService, QStringLiteral("ActionInvoked"),
                                     QStringLiteral("us"), {serverId, QStringLiteral("default")}));
            if (QTest::qWaitFor(opened, 3000))
                break;
        }
        QVERIFY2(m_program
                     ->waitFor(QStringLiteral("contactPage"), QStringLiteral("peerId"),
                               requester.pkHash())
                     .isEmpty(),
                 "the requester's profile did not open");
        // The click took the notification: a later one opens nothing more.
        QVERIFY(m_bus.emitSignal(kService, kPath, kService, QStringLiteral("ActionInvoked"),
                                 QStringLiteral("us"), {serverId, QStringLiteral("default")}));
        QTest::qWait(1000);
        QVERIFY(
            m_program->waitFor(QStringLiteral("rightPane"), QStringLiteral("depth"), 2).isEmpty());
        QVERIFY(m_program
                    ->waitFor(QStringLiteral("incomingRequestTitle"), QStringLiteral("text"),
                              QStringLiteral("Rosa Requester wants to add you as a contact"))
                    .isEmpty());
        QVERIFY(m_program->waitFor(QStringLiteral("rightPane"), QStringLiteral("busy"), false)
                    .isEmpty());
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_SCREENS_DIR "/NotificationRoad")));
        const QString shot = m_program->shot(
            QStringLiteral(VORLANE_SCREENS_DIR "/NotificationRoad/incoming-request.png"),
            {{QStringLiteral("apart"),
              QJsonArray {QStringLiteral("rejectButton"), QStringLiteral("confirmButton")}}});
        QVERIFY2(shot.isEmpty(), qPrintable(shot));

        QVERIFY2(m_program->click(QStringLiteral("rejectButton")).isEmpty(), "Reject");
        QVERIFY2(m_program
                     ->waitFor(QStringLiteral("confirmationConfirmButton"), QStringLiteral("text"),
                               QStringLiteral("Yes"))
                     .isEmpty(),
                 "Reject asked nothing");
        QVERIFY(m_program->click(QStringLiteral("confirmationCancelButton")).isEmpty());
        QVERIFY(m_program->gone(QStringLiteral("confirmationCancelButton")).isEmpty());
        QTest::qWait(1000);
        QCOMPARE(requestStatus(messenger, own), QStringLiteral("pending"));

        QVERIFY2(m_program->click(QStringLiteral("confirmButton")).isEmpty(), "Confirm");
        QVERIFY(QTest::qWaitFor(
            [&] { return requestStatus(messenger, own) == QLatin1String("accepted"); }, kWaitMs));
        const QStringList bad = m_program->badLogLines({});
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

private:
    bool popupShown() const
    {
        return m_program->item(kPopupTitle).value(QStringLiteral("visible")).toBool();
    }

    bool startNotificationService(QString *error)
    {
        return m_bus.startMock(
            {QStringLiteral("--template"), QStringLiteral("notification_daemon")}, kService, error);
    }

    DbusTestBus m_bus;
    EventServers m_servers;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<RoadInstance> m_program;
};

VORLANE_GUI_TEST_MAIN(NotificationRoadTest)
#include "NotificationRoadTest.moc"
