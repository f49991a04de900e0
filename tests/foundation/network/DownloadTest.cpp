/*
 * Runs downloads against the test server and checks what is left on disk afterwards. Each test
 * builds a request with newDownload(), hands it to runRequest() with the shared manager, and then
 * looks at the target file and the collected errors, in some cases also at the server's hit count.
 * The rule they share is that a complete or caller-aborted download keeps its bytes, while a
 * failed one leaves no file, even if one was there before. Server, manager and folder come from
 * ManagerTestCase.
 */
#include "ManagerTestCase.h"
#include "RequestRunner.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTest>

using dwel::network::HttpRequest;
using dwel::network::Request;

namespace {

constexpr int kFileSize = 5000;

// The bytes the test server's /file route serves.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The period of 251 does not divide the resume point: byte 1200 is 196, not the 0 a restart
    // begins with, so data joined at a wrong place shows up in the comparison.
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i % 251);
    return data;
}

} // namespace

class DownloadTest : public ManagerTestCase
{
    Q_OBJECT

private slots:
    void resume_data();
    void resume();
    void errorAnswerStaysOutOfTheFile();
    void callerAbortKeepsPartialFile();
    void failedDownloadIsRemoved_data();
    void failedDownloadIsRemoved();

private:
    HttpRequest *newDownload(const QString &pathAndQuery, const QString &file);
};

// The request has no owner here; it passes to runRequest(), after which it must not be used.
HttpRequest *DownloadTest::newDownload(const QString &pathAndQuery, const QString &file)
{
    auto *request = new HttpRequest;
    request->setMethod("GET")->setUrl(m_server.url(pathAndQuery))->setDownloadFilePath(file);
    return request;
}

void DownloadTest::resume_data()
{
    QTest::addColumn<int>("partial");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("206 continues the file") << 1200 << "range" << true;
    QTest::newRow("Content-Range in lower case") << 1200 << "lowercase" << true;
    // With the range ignored all 5000 bytes come again; appending them to the 1200 on disk would
    // give 6200.
    QTest::newRow("200 restarts the file") << 1200 << "ignore-range" << true;
    QTest::newRow("fresh download") << 0 << "range" << true;
    QTest::newRow("206 that starts elsewhere fails") << 1200 << "wrong-start" << false;
    QTest::newRow("206 with a garbage Content-Range fails") << 1200 << "garbage-range" << false;
}

void DownloadTest::resume()
{
    QFETCH(int, partial);
    QFETCH(QString, mode);
    QFETCH(bool, succeeds);

    const QByteArray whole = pattern(kFileSize);
    const QString path = m_dir.filePath(QStringLiteral("resume-%1.bin").arg(mode));
    // The fresh download row shares the name resume-range.bin with the first row, so a file left
    // by an earlier row must go.
    QFile::remove(path);
    if (partial > 0)
        QVERIFY(writeFile(path, whole.left(partial)));

    LogCapture log(LogCapture::PassOn);
    HttpRequest *request
        = newDownload(QStringLiteral("/file?size=%1&mode=%2").arg(kFileSize).arg(mode), path);
    // The caller asks for the rest itself, here with bytes=1200-; the header has to match the
    // length already on disk.
    if (partial > 0)
        request->setHeader("Range",
                           QByteArrayLiteral("bytes=") + QByteArray::number(partial) + '-');
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QVERIFY(result.content.isEmpty());

    if (succeeds) {
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errorCodes()));
        QCOMPARE(readFile(path), whole);
    } else {
        // Not retried: the same answer would come again.
        QCOMPARE(result.errorCodes(), QStringLiteral("299/qt"));
        QCOMPARE(m_server.hits(QStringLiteral("/file")), 1);
        QVERIFY(log.contains(QStringLiteral("DownloadFile:")));
        // Never a file with the wrong bytes in it.
        QVERIFY(!QFile::exists(path));
    }
}

void DownloadTest::errorAnswerStaysOutOfTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("error.bin"));
    QVERIFY(writeFile(path, QByteArray("partial")));
    HttpRequest *request = newDownload(QStringLiteral("/status/404?body=missing"), path);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.errorCodes(), QStringLiteral("203/qt 404/http"));
    // The error body goes to the content, and the partial file is gone rather than extended by it.
    QCOMPARE(result.content, QByteArray("missing"));
    QVERIFY(!QFile::exists(path));
}

void DownloadTest::callerAbortKeepsPartialFile()
{
    const QString path = m_dir.filePath(QStringLiteral("aborted.bin"));
    HttpRequest *request
        = newDownload(QStringLiteral("/trickle?chunks=100&size=100&interval=100"), path);
    // 100 chunks of 100 bytes would make 10000, so an abort at 300 must leave a size from 300 to
    // 9999. The isAborted() check keeps a further progress report from aborting twice.
    request->onDownloadProgress([request](qint64 received, qint64) {
        if (received >= 300 && !request->isAborted())
            request->abort();
    });
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QVERIFY(result.errors.isEmpty());
    const QByteArray kept = readFile(path);
    QVERIFY(kept.size() >= 300);
    QVERIFY(kept.size() < 10000);
    QCOMPARE(kept, QByteArray(kept.size(), 't'));
    QCOMPARE(m_server.hits(QStringLiteral("/trickle")), 1);
}

void DownloadTest::failedDownloadIsRemoved_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("errors");

    QTest::newRow("connection closed mid-body") << "/close-mid-body" << 30000 << "2/qt";
    // The gap of 3000 ms between chunks is longer than the limit of 500 ms, so the limit strikes
    // while the body is still incomplete.
    QTest::newRow("the queue's time limit")
        << "/trickle?chunks=3&size=100&interval=3000" << 500 << "5/qt";
}

void DownloadTest::failedDownloadIsRemoved()
{
    QFETCH(QString, route);
    QFETCH(int, timeout);
    QFETCH(QString, errors);

    const QString path = m_dir.filePath(QStringLiteral("failed.bin"));
    // With a file already in place, the last check shows removal and not just that none was
    // created.
    QVERIFY(writeFile(path, QByteArray()));
    HttpRequest *request = newDownload(route, path);
    request->setTimeout(timeout);
    request->setMaxAttempts(1);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.errorCodes(), errors);
    QVERIFY(!QFile::exists(path));
}

VORLANE_TEST_MAIN(DownloadTest)
#include "DownloadTest.moc"
