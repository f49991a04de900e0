// The pasted-link check of the add-contact popup over the contact manager's own check: a short
// link is looked up once, with nothing blocking; a second check meanwhile is refused, and the
// answer of a check whose object is gone is dropped.
#include "program/ContactLinkCheck.h"
#include "contacts/ContactLink.h"
#include "contacts/ContactManager.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace vorlane;

namespace {

const QString kShort = QStringLiteral("https://l.vorlane.invalid/abc");
const QString kBare = QStringLiteral("tavrel://importContact?contact=");
const QString kWeb = QStringLiteral("https://vorlane.invalid:443/redirect?to=") + kBare;
// {"fing","name","org","post"} of Ann, as Python's json.dumps(separators=(",", ":")) and
// base64.urlsafe_b64encode write it.
const QString kCard = QStringLiteral(
    "eyJmaW5nIjoiS2tidzROZHlLblg3bGZFSXhmbV85VVYzZXdVeGdQZ3RnMVZvNnh6YlBQTT0iLCJuYW1lIjoiQW5uIExl"
    "ZSIsIm9yZyI6IkFjbWUgJiBDbyIsInBvc3QiOiJDVE8ifQ==");

} // namespace

class ContactLinkCheckTest : public QObject
{
    Q_OBJECT

    // A contact manager whose short-link lookups wait in pending; nothing is looked up blocking.
    void makeManager()
    {
        m_pending.clear();
        m_blocking = 0;
        m_manager = std::make_unique<ContactManager>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr);
        m_manager->setShortLinkResolver(ShortLinkResolver(
            ShortLinkResolver::builtInHosts(),
            [this](const QString &, int) {
                ++m_blocking;
                return QString();
            },
            [this](const QString &, int, QObject *, ShortLinkResolver::Done done) {
                m_pending << done;
            }));
    }

    std::unique_ptr<ContactManager> m_manager;
    QList<ShortLinkResolver::Done> m_pending;
    int m_blocking = 0;

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("lookups");
        QTest::addColumn<bool>("contact");
        QTest::newRow("short link to the bare form") << kShort << kBare + kCard << 1 << true;
        // The target is not unwrapped a second time.
        QTest::newRow("short link to the web form") << kShort << kWeb + kCard << 1 << false;
        QTest::newRow("short link without target") << kShort << QString() << 1 << false;
        QTest::newRow("web form, no lookup") << kWeb + kCard << QString() << 0 << true;
        QTest::newRow("another host, no lookup")
            << QStringLiteral("https://example.invalid/abc") << QString() << 0 << false;
    }

    void answers()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(int, lookups);
        QFETCH(bool, contact);
        makeManager();
        ContactLinkCheck check;
        check.setChecker(m_manager.get());
        QSignalSpy answered(&check, &ContactLinkCheck::answered);
        QVERIFY(check.check(link));
        QCOMPARE(m_pending.size(), lookups);
        QCOMPARE(check.busy(), lookups > 0);
        if (lookups > 0) {
            QVERIFY(!check.check(link));
            QCOMPARE(m_pending.size(), 1);
            m_pending.takeFirst()(target);
        }
        QVERIFY(!check.busy());
        QCOMPARE(answered.size(), 1);
        const QString url = answered.first().first().toString();
        QCOMPARE(!url.isEmpty(), contact);
        QCOMPARE(m_blocking, 0);
        if (contact) {
            // The answer is read again without any lookup.
            QCOMPARE(m_manager->linkInfo(url).name, QStringLiteral("Ann Lee"));
            QCOMPARE(m_blocking, 0);
        }
    }

    void answerAfterTheCheckIsGone()
    {
        makeManager();
        auto *check = new ContactLinkCheck;
        check->setChecker(m_manager.get());
        bool answered = false;
        connect(check, &ContactLinkCheck::answered, this, [&answered] { answered = true; });
        QVERIFY(check->check(kShort));
        delete check;
        m_pending.takeFirst()(kBare + kCard);
        QVERIFY(!answered);
    }

    void withoutCheckerNoLinkIsAContact()
    {
        ContactLinkCheck check;
        QSignalSpy answered(&check, &ContactLinkCheck::answered);
        QVERIFY(check.check(kWeb + kCard));
        QCOMPARE(answered.size(), 1);
        QVERIFY(answered.first().first().toString().isEmpty());
    }
};

VORLANE_GUI_TEST_MAIN(ContactLinkCheckTest)
#include "ContactLinkCheckTest.moc"
