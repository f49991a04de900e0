// The mark that hides a friend request during the countdown of its rejection, over a real
// account database read back by SQL: set and taken back; a mark left by a run that ended during
// the countdown (a quit, or a process killed outright) is cleared when the next contact manager
// starts, so the request is pending and shown again.
#include "ContactsFixture.h"

#include "../database/DatabaseOracle.h"

#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include "proto/friendrequest.qpb.h"

#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>

using dwel::persistor::QProtobufPersistObject;
using vorlane::ContactManager;

namespace {

// Here it limits each wait on the child process: for its start, for its line and for its end.
constexpr int kRejectionTimeoutMs = 30000;
// Hands the database path to the child; while it is unset, childMarksAndWaits skips itself.
const char *kChildDatabase = "VORLANE_TEST_MARK_DATABASE";

QString inviter()
{
    return TestHashes::alice();
}

// Stores one pending request from the inviter to the own account. Only the mark differs between
// callers, so a later change of it can be traced to the contact manager.
bool storeRequest(DatabaseManager *db, bool marked)
{
    Proto::FriendRequest request;
    request.setFriendRequestId(7);
    request.setInviterPkHash(inviter());
    request.setReceiverPkHash(TestHashes::own());
    request.setName(QStringLiteral("Alice"));
    request.setStatus(QStringLiteral("pending"));
    request.setInviteMessage(QStringLiteral("Hello"));
    request.setTimeUpdated(1700000000000);
    request.setIsNew(true);
    request.setTemporarilyHidden(marked);
    const auto transaction = db->beginWritableTransaction();
    const bool stored = db->wfriendRequests()->persist({QProtobufPersistObject::create(request)});
    db->endWritableTransaction(transaction, stored);
    return stored;
}

// Reads by path and not through the test's DatabaseManager, so it sees what has reached the file.
// A missing value also converts to 0, so a 0 says something only once the request is known to be
// stored.
qint64 mark(const QString &path)
{
    return DatabaseOracle::scalar(path,
                                  QStringLiteral("SELECT temporarilyHidden FROM friend_requests "
                                                 "WHERE inviterPkHash = ?"),
                                  {inviter()})
        .toVariant()
        .toLongLong();
}

} // namespace

class RejectionMarkTest : public QObject
{
    Q_OBJECT

private:
    // Made once for all tests and lent to each manager as a raw pointer, so it has to outlive
    // them; the managers are locals of the tests.
    std::unique_ptr<vorlane::CryptoEngine> m_crypto;

    // The manager gets just a database and keys, its other collaborators being null. Callers
    // declare it after the database, so it is destroyed first.
    std::unique_ptr<ContactManager> contactManager(DatabaseManager *db) const
    {
        return std::make_unique<ContactManager>(nullptr, db, nullptr, m_crypto.get(), nullptr,
                                                nullptr);
    }

private slots:
    void initTestCase()
    {
        m_crypto = std::make_unique<vorlane::CryptoEngine>();
        QVERIFY(m_crypto->generateKeys());
    }

    void markSetAndTakenBack()
    {
        DatabaseFixture fixture;
        QVERIFY(storeRequest(fixture.db(), false));
        auto contacts = contactManager(fixture.db());
        contacts->aboutToRejectRequest(inviter(), true);
        // Read right after the call with no event loop in between, so the mark has to be written
        // before aboutToRejectRequest returns.
        QCOMPARE(mark(fixture.path()), 1);
        contacts->aboutToRejectRequest(inviter(), false);
        QCOMPARE(mark(fixture.path()), 0);
    }

    void leftMarkClearedAtStart()
    {
        DatabaseFixture fixture;
        QVERIFY(storeRequest(fixture.db(), true));
        QCOMPARE(mark(fixture.path()), 1);
        // Constructing the manager is the whole action: the mark is 1 before this line and 0 after
        // it.
        auto contacts = contactManager(fixture.db());
        QCOMPARE(mark(fixture.path()), 0);
        const QString status = DatabaseOracle::scalar(fixture.path(),
                                                      QStringLiteral("SELECT status FROM "
                                                                     "friend_requests"))
                                   .toString();
        // Only the mark may go; the request itself has to remain open.
        QCOMPARE(status, QStringLiteral("pending"));
    }

    void killedRunLeavesAMarkTheNextStartClears()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("account.sqlite"));
        {
            DatabaseManager db(path);
            // Stored without the mark, so the 1 read later can only come from the child. The block
            // closes this database before the child opens the file.
            QVERIFY(storeRequest(&db, false));
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildDatabase), path);
        child.setProcessEnvironment(environment);
        // The child's errors go to this test's own output, while its standard output stays in the
        // pipe to be searched.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The test program starts itself again, naming the one function to run.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("RejectionMarkTest"), QStringLiteral("childMarksAndWaits")});
        QVERIFY(child.waitForStarted(kRejectionTimeoutMs));
        QByteArray said;
        // Output is gathered because the line may come in pieces, such as "mar" and "ked\n", among
        // the test framework's own lines. A child that ends early also ends the wait, and the
        // check below then prints what it said.
        QVERIFY(QTest::qWaitFor(
            [&] {
                child.waitForReadyRead(100);
                said += child.readAllStandardOutput();
                return said.contains("marked\n") || child.state() == QProcess::NotRunning;
            },
            kRejectionTimeoutMs));
        QVERIFY2(said.contains("marked\n"), said.constData());
        QCOMPARE(mark(path), 1);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(kRejectionTimeoutMs));
        // Shows that the child died by the signal and did not leave in an orderly way, which could
        // have cleared the mark.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Still set, so the 0 at the end is the work of the new manager.
        QCOMPARE(mark(path), 1);

        DatabaseManager db(path);
        auto contacts = contactManager(&db);
        QCOMPARE(mark(path), 0);
    }

    // Run by killedRunLeavesAMarkTheNextStartClears in a process of its own.
    void childMarksAndWaits()
    {
        const QString path = qEnvironmentVariable(kChildDatabase);
        if (path.isEmpty())
            QSKIP("the child of killedRunLeavesAMarkTheNextStartClears");
        DatabaseManager db(path);
        auto contacts = contactManager(&db);
        contacts->aboutToRejectRequest(inviter(), true);
        std::fputs("marked\n", stdout);
        // Output to a pipe is buffered in blocks; unflushed, the line would stay in this process
        // while the parent waits for it.
        std::fflush(stdout);
        // Killed here, in the countdown.
        for (;;)
            QThread::sleep(1);
    }
};

VORLANE_TEST_MAIN(RejectionMarkTest)
#include "RejectionMarkTest.moc"
