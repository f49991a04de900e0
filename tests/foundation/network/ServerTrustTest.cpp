// The wait for the platform's root certificates: reported from the waiting object's event loop,
// on its thread, never from within the call nor to an object that is gone; the server's TLS
// settings then hold each of the platform's roots once; the read's pool thread keeps no OpenSSL
// state that an end at the program's exit would leave behind.
#include "foundation/network/ServerTrust.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using dwel::network::serverSslConfiguration;
using dwel::network::whenServerTrustReady;

namespace {

constexpr int kTrustWaitMs = 20000;

} // namespace

class ServerTrustTest : public QObject
{
    Q_OBJECT

private slots:
    // The first wait starts the read (this process has not read the roots before); a wait
    // after it ended is still answered from the event loop.
    void readyComesFromTheEventLoop()
    {
        for (int round = 0; round < 2; ++round) {
            QObject context;
            bool called = false;
            QThread *thread = nullptr;
            whenServerTrustReady(&context, [&] {
                called = true;
                thread = QThread::currentThread();
            });
            QVERIFY2(!called, "answered from within the call");
            QTRY_VERIFY_WITH_TIMEOUT(called, kTrustWaitMs);
            QCOMPARE(thread, context.thread());
        }
        const QList<QSslCertificate> platform = QSslConfiguration::systemCaCertificates();
        const QList<QSslCertificate> trusted = serverSslConfiguration().caCertificates();
        for (const QSslCertificate &root : platform)
            QVERIFY2(trusted.contains(root), qPrintable(root.subjectDisplayName()));
        // Each once: the platform's folder may list a root as a file and again in a bundle.
        QSet<QSslCertificate> distinct;
        for (const QSslCertificate &root : trusted) {
            QVERIFY2(!distinct.contains(root), qPrintable(root.subjectDisplayName()));
            distinct.insert(root);
        }
    }

    void goneContextIsNotCalled()
    {
        bool goneCalled = false;
        auto *gone = new QObject;
        whenServerTrustReady(gone, [&] { goneCalled = true; });
        delete gone;
        QObject later;
        bool laterCalled = false;
        whenServerTrustReady(&later, [&] { laterCalled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(laterCalled, kTrustWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(!goneCalled);
    }

    void answeredOnTheContextsThread()
    {
        QThread worker;
        worker.start();
        auto context = std::make_unique<QObject>();
        context->moveToThread(&worker);
        std::atomic<QThread *> calledOn = nullptr;
        QMetaObject::invokeMethod(context.get(), [&, object = context.get()] {
            whenServerTrustReady(object, [&] { calledOn = QThread::currentThread(); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(calledOn.load() != nullptr, kTrustWaitMs);
        QCOMPARE(calledOn.load(), &worker);
        QMetaObject::invokeMethod(context.release(), &QObject::deleteLater);
        worker.quit();
        QVERIFY(worker.wait(kTrustWaitMs));
    }

    // Only the sanitizer build can see what is left behind; the exit fails there.
    void poolThreadEndingAtExitLeavesNothing()
    {
        QProcess helper;
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(QStringLiteral(SERVER_TRUST_EXIT_HELPER), QStringList());
        QVERIFY2(helper.waitForFinished(120000), "the helper did not end");
        const QByteArray output = helper.readAll();
        QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
                 output.constData());
        QVERIFY2(!output.contains("the pool thread did not end"), output.constData());
    }
};

VORLANE_TEST_MAIN(ServerTrustTest)
#include "ServerTrustTest.moc"
