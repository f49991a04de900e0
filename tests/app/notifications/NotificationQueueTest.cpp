#include "app/notifications/NotificationManager.h"
#include "app/settings/AppSettings.h"
#include "foundation/config/JsonConfig.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

Notification titled(const QString &title, const void *context = nullptr)
{
    Notification notification;
    notification.setTitle(title);
    notification.setContext(context);
    return notification;
}

QList<int> ids(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).value<Notification>().id());
    return result;
}

} // namespace

// The queue is one process-wide object: each test starts from an empty queue with the
// default maximum and leaves it so.
class NotificationQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NotificationManager::instance()->closeAll();
        NotificationManager::instance()->setMaxNotificationsCount(1);
    }

    void cleanup() { init(); }

    void idsGrowAndAreNeverReused()
    {
        NotificationManager *queue = NotificationManager::instance();
        const int first = queue->notify(titled(QStringLiteral("a")));
        queue->close(first);
        const int second = queue->notify(titled(QStringLiteral("b")));
        QCOMPARE(second, first + 1);
        QCOMPARE(queue->getNotificationById(second).title(), QStringLiteral("b"));
        const Notification closed = queue->getNotificationById(first);
        QCOMPARE(closed.id(), -1);
        QVERIFY(closed.title().isEmpty());
    }

    void eviction_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("notified");
        QTest::addColumn<int>("hidden");
        QTest::newRow("one of one") << 1 << 1 << 0;
        QTest::newRow("second evicts the first") << 1 << 2 << 1;
        QTest::newRow("three fit") << 3 << 3 << 0;
        QTest::newRow("fourth of three") << 3 << 4 << 1;
        QTest::newRow("zero still shows the newest") << 0 << 3 << 2;
    }

    // The oldest goes first, hidden before the newer one is shown.
    void eviction()
    {
        QFETCH(int, maximum);
        QFETCH(int, notified);
        QFETCH(int, hidden);
        NotificationManager *queue = NotificationManager::instance();
        queue->setMaxNotificationsCount(uchar(maximum));
        QList<QString> events;
        const auto onShow
            = connect(queue, &NotificationManager::show, this, [&events](const Notification &n) {
                  events.append(QStringLiteral("show ") + n.title());
              });
        const auto onHide
            = connect(queue, &NotificationManager::hide, this, [&events](const Notification &n) {
                  events.append(QStringLiteral("hide ") + n.title());
              });
        QList<int> made;
        for (int i = 0; i < notified; ++i)
            made.append(queue->notify(titled(QString::number(i))));
        disconnect(onShow);
        disconnect(onHide);
        QCOMPARE(events.count(QStringLiteral("hide 0")), hidden > 0 ? 1 : 0);
        QCOMPARE(
            std::count_if(events.cbegin(), events.cend(),
                          [](const QString &e) { return e.startsWith(QLatin1String("hide")); }),
            hidden);
        if (hidden > 0)
            QVERIFY(events.indexOf(QStringLiteral("hide 0"))
                    < events.indexOf(QStringLiteral("show ") + QString::number(notified - 1)));
        for (int i = 0; i < notified; ++i)
            QCOMPARE(queue->getNotificationById(made.at(i)).id(), i < hidden ? -1 : made.at(i));
    }

    // Each notify evicts one at most: a lowered maximum is reached step by step.
    void loweringTheMaximumHidesOne()
    {
        NotificationManager *queue = NotificationManager::instance();
        queue->setMaxNotificationsCount(3);
        QList<int> made;
        for (int i = 0; i < 3; ++i)
            made.append(queue->notify(titled(QString::number(i))));
        queue->setMaxNotificationsCount(1);
        QSignalSpy hidden(queue, &NotificationManager::hide);
        made.append(queue->notify(titled(QStringLiteral("3"))));
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(hidden.first().first().value<Notification>().id(), made.at(0));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(queue->getNotificationById(made.at(i)).id(), made.at(i));
        made.append(queue->notify(titled(QStringLiteral("4"))));
        QCOMPARE(hidden.size(), 2);
        QCOMPARE(hidden.last().first().value<Notification>().id(), made.at(1));
    }

    void closingPaths()
    {
        NotificationManager *queue = NotificationManager::instance();
        queue->setMaxNotificationsCount(3);
        QSignalSpy hides(queue, &NotificationManager::hide);
        const int a = queue->notify(titled(QStringLiteral("a")));
        const int b = queue->notify(titled(QStringLiteral("b")));
        const int c = queue->notify(titled(QStringLiteral("c")));
        queue->close(c + 100);
        QCOMPARE(hides.count(), 0);
        // The user closed b: it leaves without hide.
        emit queue->closed(queue->getNotificationById(b));
        QCOMPARE(hides.count(), 0);
        QCOMPARE(queue->getNotificationById(b).id(), -1);
        queue->closeAll();
        QCOMPARE(ids(hides), (QList<int> {a, c}));
        QCOMPARE(queue->getNotificationById(a).id(), -1);
    }

    void contextLookup()
    {
        NotificationManager *queue = NotificationManager::instance();
        int tagA = 0;
        int tagB = 0;
        QCOMPARE(queue->getIdByContext(&tagA), -1);
        queue->setMaxNotificationsCount(2);
        queue->notify(titled(QStringLiteral("a"), &tagA));
        const int b = queue->notify(titled(QStringLiteral("b"), &tagB));
        QCOMPARE(queue->getIdByContext(&tagB), b);
        int other = 0;
        QCOMPARE(queue->getIdByContext(&other), -1);
    }

    // The oldest notification goes after the dismissal time; the clock is the real one, so
    // the wait is generous.
    void dismissal()
    {
        NotificationManager *queue = NotificationManager::instance();
        QSignalSpy hides(queue, &NotificationManager::hide);
        const int id = queue->notify(titled(QStringLiteral("a")));
        QVERIFY(hides.wait(NotificationManager::kDismissalMs * 3));
        QCOMPARE(ids(hides), QList<int> {id});
    }

    void soundPause()
    {
        QTemporaryDir dir;
        dwel::config::JsonConfig config(dir.filePath(QStringLiteral("appsettings.json")));
        AppSettings settings(&config);
        settings.setNotificationSoundInterval(50);
        NotificationManager *queue = NotificationManager::instance();
        queue->setSettings(&settings);
        QSignalSpy spy(queue, &NotificationManager::canPlaySoundChanged);
        queue->setCanPlaySound(false);
        queue->setCanPlaySound(false);
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QVERIFY(queue->canPlaySound());
        queue->setSettings(nullptr);
    }

    void maximumSignalsOnlyChanges()
    {
        NotificationManager *queue = NotificationManager::instance();
        QSignalSpy spy(queue, &NotificationManager::maxNotificationsCountChanged);
        queue->setMaxNotificationsCount(1);
        QCOMPARE(spy.count(), 0);
        queue->setMaxNotificationsCount(4);
        QCOMPARE(spy.count(), 1);
    }

    void valueSemantics()
    {
        Notification a = titled(QStringLiteral("a"));
        Notification copy = a;
        copy.setTitle(QStringLiteral("changed"));
        QCOMPARE(a.title(), QStringLiteral("a"));
        QVERIFY(a == copy);
        copy.setId(5);
        QVERIFY(a != copy);
    }
};

VORLANE_TEST_MAIN(NotificationQueueTest)
#include "NotificationQueueTest.moc"
