// The user of an answered one-to-one call counts as seen: at the answer, at every interval of
// the call and at its end, on the clock given; nobody is seen while no call is followed, and a
// caller not yet among the contacts is not reported.
#include "calls/CallPresence.h"
#include "CallTestSupport.h"
#include "support/TestMain.h"

#include <QTest>

using vorlane::calls::CallPresence;

namespace {

const QString kAnn = QStringLiteral("YW5uLWtleS1oYXNoLWZvci10aGUtcHJlc2VuY2UtdA==");
const QString kBob = QStringLiteral("Ym9iLWtleS1oYXNoLWZvci10aGUtcHJlc2VuY2UtdA==");
const QString kStranger = QStringLiteral("c3RyYW5nZXIta2V5LWhhc2gtZm9yLXByZXNlbmNlLXQ=");

} // namespace

class CallPresenceTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_book = TestContactBook();
        m_book.known = QStringList {kAnn, kBob};
        m_now = 1000;
    }

    void seenThroughTheCall()
    {
        CallPresence presence([this] { return m_now; });
        presence.setContactBook(&m_book);
        presence.setInterval(50);
        presence.follow(kAnn);
        QCOMPARE(m_book.seen, (QList<QPair<QString, qint64>> {{kAnn, 1000}}));
        m_now = 2000;
        // A busy machine can let more than one interval pass between two looks: every tick
        // reports the user at the clock's time.
        QTRY_VERIFY(m_book.seen.size() >= 2);
        for (qsizetype i = 1; i < m_book.seen.size(); ++i)
            QCOMPARE(m_book.seen.at(i), qMakePair(kAnn, qint64(2000)));
        // The same call again changes nothing.
        const qsizetype ticks = m_book.seen.size();
        presence.follow(kAnn);
        QCOMPARE(m_book.seen.size(), ticks);
        m_now = 3000;
        presence.follow(QString());
        QCOMPARE(m_book.seen.last(), qMakePair(kAnn, qint64(3000)));
        const int ended = int(m_book.seen.size());
        QTest::qWait(200);
        QCOMPARE(m_book.seen.size(), ended);
        QCOMPARE(presence.peer(), QString());
    }

    // One call after another without a gap (a waiting call answered as the active one ends):
    // the first user's end, then the second user's answer.
    void nextCall()
    {
        CallPresence presence([this] { return m_now; });
        presence.setContactBook(&m_book);
        presence.follow(kAnn);
        m_now = 5000;
        presence.follow(kBob);
        QCOMPARE(m_book.seen,
                 (QList<QPair<QString, qint64>> {{kAnn, 1000}, {kAnn, 5000}, {kBob, 5000}}));
    }

    void strangerNotReported()
    {
        CallPresence presence([this] { return m_now; });
        presence.setContactBook(&m_book);
        presence.setInterval(20);
        presence.follow(kStranger);
        QTest::qWait(100);
        presence.follow(QString());
        QVERIFY(m_book.seen.isEmpty());
    }

private:
    TestContactBook m_book;
    qint64 m_now = 0;
};

VORLANE_TEST_MAIN(CallPresenceTest)
#include "CallPresenceTest.moc"
