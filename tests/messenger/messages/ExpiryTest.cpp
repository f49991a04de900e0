// The expiry monitor over a real account database: which rows go at start, which the timer takes
// and in which order, plans beyond the 32-bit timer range, and a removal that keeps failing.
#include "database/DatabaseManager.h"
#include "messenger/messages/AutoRemoveMessagesMonitor.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/message.qpb.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using vorlane::AutoRemoveMessagesMonitor;

namespace {

constexpr qint64 kDay = 24LL * 60 * 60 * 1000;

Proto::Message expiringMessage(qint64 id, qint64 expiration)
{
    Proto::Message message;
    message.setMessageId(id);
    message.setRemoteMessageId(id);
    message.setTime(id);
    message.setSenderPkHash(QStringLiteral("peer"));
    message.setMessageType(QStringLiteral("text"));
    message.setExpiration(expiration);
    return message;
}

// A coarse timer may fire up to 5 % late, and says so in its remaining time.
bool withinCap(int remainingMs)
{
    return remainingMs >= 0 && remainingMs <= AutoRemoveMessagesMonitor::kMaxDelayMs * 21 / 20;
}

} // namespace

class ExpiryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("vorlane.sqlite"));
        m_db = std::make_unique<DatabaseManager>(m_path);
    }

    void cleanup()
    {
        m_monitor.reset();
        m_db.reset();
        m_dir.reset();
    }

    // Rows stored before the monitor starts (as after a restart): offsets from now in ms, or
    // "never"; whether each row is still there right after construction.
    void atStart_data()
    {
        QTest::addColumn<qint64>("expiration");
        QTest::addColumn<bool>("kept");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QTest::newRow("never (-1)") << qint64(-1) << true;
        QTest::newRow("zero is a time, long past") << qint64(0) << false;
        QTest::newRow("an hour ago") << now - 3600000 << false;
        QTest::newRow("negative but not -1") << qint64(-2) << false;
        QTest::newRow("in an hour") << now + 3600000 << true;
        QTest::newRow("in 40 days, past the timer range") << now + 40 * kDay << true;
    }

    void atStart()
    {
        QFETCH(qint64, expiration);
        QFETCH(bool, kept);
        store({expiringMessage(100, expiration), expiringMessage(200, -1)});
        m_monitor = std::make_unique<AutoRemoveMessagesMonitor>(m_db.get());
        QCOMPARE(exists(100), kept);
        QVERIFY(exists(200));
        QCOMPARE(m_monitor->isPlanned(), kept && expiration != -1);
        if (m_monitor->isPlanned()) {
            QCOMPARE(m_monitor->nextMessageId(), 100);
            QVERIFY(withinCap(m_monitor->remainingMs()));
        }
    }

    // The timer takes rows one after another in expiry order; a plan past the cap waits with a
    // capped timer and does not remove early.
    void removesInOrder()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        store({expiringMessage(1, now + 600), expiringMessage(2, now + 300),
               expiringMessage(3, now + 40 * kDay), expiringMessage(4, -1)});
        m_monitor = std::make_unique<AutoRemoveMessagesMonitor>(m_db.get());
        QCOMPARE(m_monitor->nextMessageId(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(2), 5000);
        QVERIFY(exists(1));
        QTRY_VERIFY_WITH_TIMEOUT(!exists(1), 5000);
        QTRY_COMPARE(m_monitor->nextMessageId(), 3);
        QVERIFY(m_monitor->isPlanned());
        QVERIFY(withinCap(m_monitor->remainingMs()));
        QVERIFY(exists(3));
        QVERIFY(exists(4));
    }

    // Inserted rows: an earlier one takes the timer, a later one does not, the first of a tie is
    // planned, and one already past its time goes at once.
    void insertedMessages()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        store({expiringMessage(1, now + kDay)});
        m_monitor = std::make_unique<AutoRemoveMessagesMonitor>(m_db.get());
        QCOMPARE(m_monitor->nextMessageId(), 1);

        store({expiringMessage(2, now + 2 * kDay)});
        QTest::qWait(50);
        QCOMPARE(m_monitor->nextMessageId(), 1);

        store({expiringMessage(3, now + 3600000), expiringMessage(4, now + 3600000)});
        QTRY_COMPARE(m_monitor->nextMessageId(), 3);

        store({expiringMessage(5, 0)});
        QTRY_VERIFY(!exists(5));
        QTRY_COMPARE(m_monitor->nextMessageId(), 3);
        QVERIFY(exists(1) && exists(2) && exists(3) && exists(4));
    }

    // The planned row removed by the user meanwhile: the timer still fires and goes on.
    void plannedRowAlreadyGone()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        store({expiringMessage(1, now + 200), expiringMessage(2, now + 400)});
        m_monitor = std::make_unique<AutoRemoveMessagesMonitor>(m_db.get());
        QVERIFY(m_db->wmessages()->removeById(1));
        QTRY_VERIFY_WITH_TIMEOUT(!exists(2), 5000);
    }

    // A row the database refuses to delete stays first; the monitor retries with a growing
    // delay instead of firing in a loop.
    void failingRemovalBacksOff()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        store({expiringMessage(7, now + 100)});
        m_db.reset();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {m_path,
                      QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON messages WHEN "
                                     "old.messageId = 7 BEGIN SELECT RAISE(ABORT, "
                                     "'kept'); END;")});
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(sqlite.exitCode(), 0);
        m_db = std::make_unique<DatabaseManager>(m_path);
        LogCapture log;
        QLoggingCategory::setFilterRules(
            QStringLiteral("Messages.AutoRemoveMessagesMonitor.debug=true"));
        m_monitor = std::make_unique<AutoRemoveMessagesMonitor>(m_db.get());
        QTest::qWait(2500);
        QVERIFY(exists(7));
        QCOMPARE(m_monitor->nextMessageId(), 7);
        QVERIFY(m_monitor->isPlanned());
        // Attempts at ~100 ms, then after 1 s and 2 s more: a spinning monitor makes thousands.
        const qsizetype attempts = log.matching(QStringLiteral("onRemoveMessageTimeout")).size();
        QVERIFY2(attempts >= 1 && attempts <= 3, qPrintable(QString::number(attempts)));
    }

private:
    void store(const QList<Proto::Message> &messages)
    {
        dwel::persistor::Persistor::ObjectPtrVector records;
        for (const auto &message : messages)
            records.append(QProtobufPersistObject::create(message));
        QVERIFY(m_db->wmessages()->persist(records));
    }

    bool exists(qint64 id) const { return !m_db->messages()->loadById(id).isNull(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<AutoRemoveMessagesMonitor> m_monitor;
};

VORLANE_TEST_MAIN(ExpiryTest)
#include "ExpiryTest.moc"
