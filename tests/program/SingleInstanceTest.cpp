// The single-instance lock: one holder per key, a holder that ended leaves nothing that blocks,
// and a shared-memory segment of the key's name (a leftover, or another key's segment under
// the same System V key) is not taken for a first instance.
#include "program/SingleInstance.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLockFile>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/wait.h>
#include <unistd.h>

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // Short: the server's socket path holds 107 bytes.
        m_key = QUuid::createUuid().toString(QUuid::Id128).left(8);
    }

    void oneHolderPerKey()
    {
        auto first = std::make_unique<SingleInstance>(m_key);
        QVERIFY(first->acquire());
        QVERIFY(SingleInstance::lockPath(m_key).startsWith(m_runtime.path() + QLatin1Char('/')));
        QVERIFY(!SingleInstance(m_key).acquire());
        QVERIFY(SingleInstance(m_key + QStringLiteral("b")).acquire());
        first.reset();
        QVERIFY(!QFile::exists(SingleInstance::lockPath(m_key)));
        QVERIFY(SingleInstance(m_key).acquire());
    }

    // A holder killed outright leaves its lock file behind.
    void endedHolderLeavesNothing()
    {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            QLockFile lock(SingleInstance::lockPath(m_key));
            _exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(SingleInstance::lockPath(m_key)));

        QVERIFY(SingleInstance(m_key).acquire());
    }

    void segmentOfTheKeyDoesNotBlock()
    {
        QSharedMemory segment(m_key);
        QVERIFY2(segment.create(1), qPrintable(segment.errorString()));
        QVERIFY(SingleInstance(m_key).acquire());
    }

private:
    QTemporaryDir m_runtime;
    QString m_key;
};

VORLANE_TEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
