// The QML engine's network access: http and https requests fail at once as refused, before any
// connection is tried; local files still load.
#include "program/LocalOnlyNetworkAccessManager.h"
#include "support/TestMain.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test sends a GET through its own LocalOnlyNetworkAccessManager, waits for the reply to
// finish, then judges it by error code and body.
class LocalOnlyNetworkAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void remoteLoadsAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("http") << "http://127.0.0.1:9/a.png";
        QTest::newRow("https") << "https://example.invalid/a.png";
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1:9/a.png";
    }

    void remoteLoadsAreRefused()
    {
        QFETCH(QString, url);
        LocalOnlyNetworkAccessManager manager;
        // Declared after the manager, the reply is deleted first and so leaves its parent before
        // the manager deletes its children.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // The spy sees only signals emitted after get() returned, so a refusal signalled inside
        // get() would time out here.
        QVERIFY(finished.wait(5000));
        // This code tells a refusal from a failed connection, which would give an error such as
        // ConnectionRefusedError.
        QCOMPARE(reply->error(), QNetworkReply::ContentAccessDenied);
        QVERIFY(reply->readAll().isEmpty());
    }

    void localFilesLoad()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("local");
        // Closing flushes the buffered bytes, so the request finds the whole text on disk.
        file.close();
        LocalOnlyNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(
            manager.get(QNetworkRequest(QUrl::fromLocalFile(file.fileName()))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A file reply may already be finished before the spy exists; waiting alone would then
        // miss the signal and fail after 5 seconds.
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("local"));
    }
};

VORLANE_TEST_MAIN(LocalOnlyNetworkAccessTest)

#include "LocalOnlyNetworkAccessTest.moc"
