// Fetching on the message manager of a whole messenger against the stand-in server behind nginx:
// how a fetch run ends (the connection sequence moves on only on the finished signal), and bad
// answers and bad items, which leave a log line, store nothing and still end the run.
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "app/updater/ApplicationUpdater.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using vorlane::MessageManager;

namespace {

constexpr int kAnswerTimeoutMs = 30000;

} // namespace

class FetchTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void cleanup()
    {
        config({{QStringLiteral("nothing_newer"), QStringLiteral("error")}});
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
    }

    // The server answers "nothing newer" with an error code: the run ends with its finished
    // signal, and no critical line. Answered with an empty batch and the same last id, the run ends
    // silently and the sequence would wait.
    void nothingNewer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signaling");
        QTest::addColumn<int>("finished");
        QTest::newRow("error code, messages") << QStringLiteral("error") << false << 1;
        QTest::newRow("error code, service messages") << QStringLiteral("error") << true << 1;
        QTest::newRow("empty batch, messages") << QStringLiteral("empty") << false << 0;
        QTest::newRow("empty batch, service messages") << QStringLiteral("empty") << true << 0;
    }

    void nothingNewer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, signaling);
        QFETCH(int, finished);
        config({{QStringLiteral("nothing_newer"), answer}});
        const int messagesBefore = answeredFetches(false);
        const int signalsBefore = answeredFetches(true);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.start());
        MessageManager *messages = fixture.messenger()->messages();
        // The login's own sequence fetches first: messages, and service messages after a
        // message fetch that ended with its finished signal.
        QVERIFY(QTest::qWaitFor([&] { return answeredFetches(false) > messagesBefore; },
                                kAnswerTimeoutMs));
        if (answer == QLatin1String("error"))
            QVERIFY(QTest::qWaitFor([&] { return answeredFetches(true) > signalsBefore; },
                                    kAnswerTimeoutMs));
        QTest::qWait(300);
        QSignalSpy spy(messages,
                       signaling ? &MessageManager::getSignalingMessagesFinished
                                 : &MessageManager::getMessagesFinished);
        const int before = answeredFetches(signaling);
        LogCapture log(LogCapture::PassOn);
        messages->getMessages(signaling, true);
        QVERIFY(
            QTest::qWaitFor([&] { return answeredFetches(signaling) > before; }, kAnswerTimeoutMs));
        QTest::qWait(300);
        QCOMPARE(spy.count(), finished);
        // The usual answer is no failure.
        QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("messagemanager")), QStringList());
    }

    // A failing answer is logged, stores nothing and still ends the run with the finished
    // signal; so do items that are not sealed for this account.
    void badAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("not JSON") << QStringLiteral("nonjson");
        QTest::newRow("no result") << QStringLiteral("no_result");
        QTest::newRow("wrong MAC") << QStringLiteral("bad_mac");
        QTest::newRow("corrupt result") << QStringLiteral("corrupt_result");
        QTest::newRow("truncated result") << QStringLiteral("truncate");
        QTest::newRow("server error") << QStringLiteral("status");
    }

    void badAnswers()
    {
        QFETCH(QString, fault);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.start());
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), fault},
                     {QStringLiteral("path"), QStringLiteral("/api/message")},
                     {QStringLiteral("method"), QStringLiteral("GET")},
                     {QStringLiteral("status"), 500},
                     {QStringLiteral("count"), -1}});
        injectItem(fixture.pkHash(), QByteArrayLiteral("not an envelope"));
        MessageManager *messages = fixture.messenger()->messages();
        QSignalSpy finished(messages, &MessageManager::getMessagesFinished);
        LogCapture log(LogCapture::PassOn);
        messages->getMessages(false, true);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QVERIFY(log.contains(QStringLiteral("GetMessageRequest::onFinished:")));
        QCOMPARE(fixture.messenger()->db()->messages()->loadCount(), 0);
    }

    // The updater's check is a fetch: it counts as answered once the server's answer arrived,
    // never for a fetch that failed, and a new check forgets the last answer.
    void versionCheckAnswer_data()
    {
        QTest::addColumn<bool>("serverFails");
        QTest::newRow("answered") << false;
        QTest::newRow("server error") << true;
    }

    void versionCheckAnswer()
    {
        QFETCH(bool, serverFails);
        QTemporaryDir root;
        auto database = dwel::persistor::PersistorDatabase::createDatabase(
            root.filePath(QStringLiteral("app.sqlite")));
        QVERIFY(database->open());
        core::ApplicationUpdater updater(database, nullptr, root.path());
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.start());
        fixture.messenger()->setUpdater(&updater);
        updater.setVersionCheckAnswered(true);
        if (serverFails)
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                        {{QStringLiteral("kind"), QStringLiteral("status")},
                         {QStringLiteral("path"), QStringLiteral("/api/message")},
                         {QStringLiteral("method"), QStringLiteral("GET")},
                         {QStringLiteral("status"), 500},
                         {QStringLiteral("count"), -1}});
        QTest::qWait(300); // the login's own fetches end first
        QSignalSpy answers(fixture.messenger()->messages(), &MessageManager::messagesFetchAnswered);
        emit updater.checkLatestVersion();
        QVERIFY(!updater.versionCheckAnswered());
        QVERIFY(answers.wait(kAnswerTimeoutMs));
        QCOMPARE(answers.first().first().toBool(), !serverFails);
        QCOMPARE(updater.versionCheckAnswered(), !serverFails);
        fixture.messenger()->setUpdater(nullptr);
    }

    // Items that do not open for this account (garbage, sealed for another account) are logged
    // and dropped; the run goes on to its end.
    void itemsNotForThisAccount()
    {
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.start());
        injectItem(fixture.pkHash(), QByteArrayLiteral("garbage"));
        injectItem(fixture.pkHash(), QByteArray(512, 'e'));
        MessageManager *messages = fixture.messenger()->messages();
        QSignalSpy finished(messages, &MessageManager::getMessagesFinished);
        messages->getMessages(false, true);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QTest::qWait(300);
        QCOMPARE(fixture.messenger()->db()->messages()->loadCount(), 0);
    }

private:
    void config(const QJsonObject &values)
    {
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"), values);
    }

    void injectItem(const QString &to, const QByteArray &sealed)
    {
        const QJsonObject peer = createServerUser(m_servers);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/messages"),
                    {{QStringLiteral("kind"), QStringLiteral("message")},
                     {QStringLiteral("to"), to},
                     {QStringLiteral("from"), peer.value(QStringLiteral("pk_hash"))},
                     {QStringLiteral("message"), QString::fromLatin1(sealed.toBase64())}});
    }

    int answeredFetches(bool signaling) const
    {
        const QString path
            = signaling ? QStringLiteral("/api/signalmessage") : QStringLiteral("/api/message");
        int answered = 0;
        for (const QJsonValue &entry :
             controlCall(m_servers.serverUrl(), "GET",
                         QStringLiteral("/requests?path=%1&method=GET").arg(path))
                 .object()
                 .value(QStringLiteral("requests"))
                 .toArray())
            if (!entry.toObject().value(QStringLiteral("status")).isNull())
                ++answered;
        return answered;
    }

    EventServers m_servers;
};

VORLANE_TEST_MAIN(FetchTest)
#include "FetchTest.moc"
