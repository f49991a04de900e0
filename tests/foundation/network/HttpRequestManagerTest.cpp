/*
 * Sends requests through the manager and its queue to the test server and compares what the server
 * saw, what the caller got back and what was logged. Most tests build a request with newRequest(),
 * adjust it and let runRequest() carry it to its end; the result holds the errors, the status and
 * whether the object was deleted. Where a test must step in between sending and ending, it calls
 * send() itself or sets up a timer or callback beforehand. The server's echo and hit counts are
 * the outside view: they show what really went out, and how often.
 */
#include "ManagerTestCase.h"
#include "RequestRunner.h"

#include "support/LogCapture.h"

#include "foundation/network/HttpRequestManager.h"
#include "foundation/network/JsonHttpResponse.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using dwel::network::Error;
using dwel::network::HttpRequest;
using dwel::network::HttpRequestManager;
using dwel::network::Request;

namespace {

using Part = HttpRequest::HttpMultiPart;

// The value of a header the echo route saw, letter case of the name ignored; a null
// text when it saw none.
QString echoedHeader(const QJsonObject &echo, const QString &name)
{
    // The echo lists headers as an array of name and value pairs, so a repeated header would stay
    // visible; the first match wins. A missing header and an empty one compare equal in the tests,
    // since QString treats null and empty alike.
    const QJsonArray headers = echo.value(QStringLiteral("headers")).toArray();
    for (const QJsonValue &header : headers) {
        const QJsonArray pair = header.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return {};
}

QByteArray echoedBody(const QJsonObject &echo)
{
    // Base64 lets any byte pass through the JSON echo; a missing body decodes to an empty array.
    return QByteArray::fromBase64(echo.value(QStringLiteral("body")).toString().toLatin1());
}

// Counts calls to fromJson() so that a test can tell a rejected body from one that reached the
// subclass.
class TextResponse : public dwel::network::JsonHttpResponse
{
public:
    void fromJson(const QJsonDocument &) override { ++calls; }
    int calls = 0;
};

} // namespace

class HttpRequestManagerTest : public ManagerTestCase
{
    Q_OBJECT

private slots:
    void methodsAndBodies_data();
    void methodsAndBodies();
    void ownContentTypeWins_data();
    void ownContentTypeWins();
    void identificationHeaders();
    void unsendableRequestsEndAtOnce_data();
    void unsendableRequestsEndAtOnce();
    void notAnHttpRequestEndsAtOnce();
    void statusOutcomes_data();
    void statusOutcomes();
    void timeLimits_data();
    void timeLimits();
    void callerAbortEndsWithoutRetry();
    void cleanEndsRequestInFlight();
    void cancellationLogs_data();
    void cancellationLogs();
    void sentPastTheQueueStillEnds();
    void onlineAndReadyGateSending();
    void multipartBody_data();
    void multipartBody();
    void updateNotice_data();
    void updateNotice();
    void garbageResponseHeaders();
    void nonJsonBody();
    void redirectLocation_data();
    void redirectLocation();
    void redirectLocationGivesUp();
    void redirectLocationLater();
    void logsHoldNoQueryOrSession();

private:
    HttpRequest *newRequest(const QByteArray &method, const QString &pathAndQuery);
};

HttpRequest *HttpRequestManagerTest::newRequest(const QByteArray &method,
                                                const QString &pathAndQuery)
{
    auto *request = new HttpRequest;
    request->setMethod(method)->setUrl(m_server.url(pathAndQuery));
    return request;
}

void HttpRequestManagerTest::methodsAndBodies_data()
{
    // The columns up to contentType are what the request is given; those starting with sent are
    // what the echo route must have received.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("sentMethod");
    QTest::addColumn<QString>("sentQuery");
    QTest::addColumn<QByteArray>("sentBody");
    QTest::addColumn<QString>("sentType");

    const QByteArray json = "application/json";
    const QByteArray object = R"({"a":1})";
    // GET carries its content in the query, and the method name goes out in capitals.
    QTest::newRow("get in lower case, content as query")
        << QByteArray("get") << "/echo" << QByteArray("a=1&b=two") << QByteArray() << "GET"
        << "a=1&b=two" << QByteArray() << QString();
    QTest::newRow("get joins an existing query")
        << QByteArray("GET") << "/echo?x=1" << QByteArray("a=1") << QByteArray() << "GET"
        << "x=1&a=1" << QByteArray() << QString();
    QTest::newRow("post json") << QByteArray("POST") << "/echo" << object << json << "POST"
                               << QString() << object << "application/json";
    // A type given through setContentType() does not reach the wire here: text/plain is replaced
    // by the form type. A header set on the request itself does get through, see
    // ownContentTypeWins().
    QTest::newRow("post of another type is labelled a form")
        << QByteArray("post") << "/echo" << QByteArray("a=1") << QByteArray("text/plain") << "POST"
        << QString() << QByteArray("a=1") << "application/x-www-form-urlencoded";
    // The content type alone does not make a multipart request; multipartBody() also sets an
    // upload file path.
    QTest::newRow("multipart type without upload file: plain post")
        << QByteArray("POST") << "/echo" << QByteArray("raw") << QByteArray("multipart/form-data")
        << "POST" << QString() << QByteArray("raw") << "application/x-www-form-urlencoded";
    // PUT differs from POST, PATCH and DELETE: the same JSON body travels without a Content-Type.
    QTest::newRow("put json carries no type") << QByteArray("PUT") << "/echo" << object << json
                                              << "PUT" << QString() << object << QString();
    QTest::newRow("patch json") << QByteArray("patch") << "/echo" << object << json << "PATCH"
                                << QString() << object << "application/json";
    QTest::newRow("patch without body")
        << QByteArray("PATCH") << "/echo" << QByteArray() << QByteArray() << "PATCH" << QString()
        << QByteArray() << QString();
    QTest::newRow("delete json without body is plain")
        << QByteArray("DELETE") << "/echo" << QByteArray() << json << "DELETE" << QString()
        << QByteArray() << QString();
    // old=1 is lost, whereas GET above kept x=1 and joined a=1 to it. With the JSON type, as in
    // the next row, the content becomes a body instead.
    QTest::newRow("delete content replaces the query")
        << QByteArray("delete") << "/echo?old=1" << QByteArray("a=1") << QByteArray() << "DELETE"
        << "a=1" << QByteArray() << QString();
    QTest::newRow("delete json body") << QByteArray("DELETE") << "/echo" << object << json
                                      << "DELETE" << QString() << object << "application/json";
}

void HttpRequestManagerTest::methodsAndBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, sentMethod);
    QFETCH(QString, sentQuery);
    QFETCH(QByteArray, sentBody);
    QFETCH(QString, sentType);

    HttpRequest *request = newRequest(method, path);
    request->setContent(content)->setContentType(contentType);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.statusCode, 200);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errorCodes()));
    QVERIFY(result.deleted);

    const QJsonObject echo = result.json();
    QCOMPARE(echo.value(QStringLiteral("method")).toString(), sentMethod);
    QCOMPARE(echo.value(QStringLiteral("query")).toString(), sentQuery);
    QCOMPARE(echoedBody(echo), sentBody);
    QCOMPARE(echoedHeader(echo, QStringLiteral("Content-Type")), sentType);
}

void HttpRequestManagerTest::ownContentTypeWins_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("form post") << QByteArray("text/plain") << QByteArray("text/plain");
    QTest::newRow("header name in lower case")
        << QByteArray() << QByteArray("application/octet-stream");
    QTest::newRow("json post") << QByteArray("application/json")
                               << QByteArray("application/json; charset=utf-8");
}

// A type the request sets in its own headers is what goes out.
void HttpRequestManagerTest::ownContentTypeWins()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, header);
    HttpRequest *request = newRequest("POST", QStringLiteral("/echo"));
    // The row is recognised by its tag, so renaming it would silently test the usual spelling
    // again. Comparing with a QByteArray compares characters, not pointers.
    const QByteArray name
        = QTest::currentDataTag() == QByteArrayLiteral("header name in lower case")
        ? QByteArrayLiteral("content-type")
        : QByteArrayLiteral("Content-Type");
    // The second row leaves the content type empty, so its lower case header must replace the form
    // label although the name differs in case.
    request->setContent("a=1")->setContentType(contentType)->setHeader(name, header);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.statusCode, 200);
    QCOMPARE(echoedHeader(result.json(), QStringLiteral("Content-Type")),
             QString::fromLatin1(header));
}

void HttpRequestManagerTest::identificationHeaders()
{
    // Holds the default locale at this point. It is restored before the first comparison because a
    // failing one returns from the test and would leave German set for the tests that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    HttpRequest *request = newRequest("GET", QStringLiteral("/echo"));
    // The value given here for X-Vorlane-App-Build must arrive unchanged among the other
    // identification headers, which the caller does not set.
    request->setHeader("X-Vorlane-App-Build", "300")->setHeader("X-Extra", "own");
    const RequestResult result = runRequest(*m_manager, request);
    QLocale::setDefault(previous);
    QCOMPARE(result.statusCode, 200);

    const QJsonObject echo = result.json();
    // setDefault() changes QLocale() but not QLocale::system(), so the two locale headers can
    // differ: the app's follows de_DE, the device's follows the system. The fixed macos values tie
    // this test to that platform.
    const QList<QPair<QString, QString>> expected {
        {QStringLiteral("X-Vorlane-Device-Family"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("X-Vorlane-Device-Platform"), QStringLiteral("macos")},
        {QStringLiteral("X-Vorlane-App-Install-Source"), QStringLiteral("macos")},
        {QStringLiteral("X-Vorlane-Device-OS-Version"), QSysInfo::prettyProductName()},
        {QStringLiteral("X-Vorlane-Device-Locale"), QLocale::system().name()},
        {QStringLiteral("X-Vorlane-App-Version"), QStringLiteral("1.1.0")},
        {QStringLiteral("X-Vorlane-App-Build"), QStringLiteral("300")},
        {QStringLiteral("X-Vorlane-App-Locale"), QStringLiteral("de_DE")},
        {QStringLiteral("X-Extra"), QStringLiteral("own")},
    };
    for (const auto &[name, value] : expected)
        QCOMPARE(echoedHeader(echo, name), value);
    QVERIFY(!echoedHeader(echo, QStringLiteral("X-Vorlane-App-Id")).isEmpty());
}

void HttpRequestManagerTest::unsendableRequestsEndAtOnce_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("headerValue");
    QTest::addColumn<QString>("partFile");
    QTest::addColumn<QString>("downloadFile");
    QTest::addColumn<QString>("logLine");

    const QString echo = QStringLiteral("/echo");
    const QString missing = QStringLiteral("/nonexistent-folder/file.bin");
    QTest::newRow("unsupported method")
        << QByteArray("OPTIONS") << echo << QByteArray("ok") << QString() << QString()
        << "Reply not created (e.g., unsupported HTTP method)";
    // Sent as it stands, the line break would end the header and make X-Injected a header of its
    // own; the request has to stop before that.
    QTest::newRow("CRLF in a header value")
        << QByteArray("GET") << echo << QByteArray("1\r\nX-Injected: yes") << QString() << QString()
        << "Invalid request header: X-Garbage";
    // The explicit length of 3 keeps the byte after the NUL; from the bare literal QByteArray
    // would take just "a".
    QTest::newRow("NUL in a header value")
        << QByteArray("GET") << echo << QByteArray("a\0b", 3) << QString() << QString()
        << "Invalid request header: X-Garbage";
    QTest::newRow("not an http URL")
        << QByteArray("GET") << "file:///etc/hostname" << QByteArray("ok") << QString() << QString()
        << "Not an http or https URL";
    // The two file rows fail at different ends, one opening a file to read for upload, the other
    // opening one to write, and must give the same message.
    QTest::newRow("multipart file that does not open")
        << QByteArray("POST") << echo << QByteArray("ok") << missing << QString()
        << QStringLiteral("Failed to open file: ") + missing;
    QTest::newRow("download file that does not open")
        << QByteArray("GET") << echo << QByteArray("ok") << QString() << missing
        << QStringLiteral("Failed to open file: ") + missing;
}

void HttpRequestManagerTest::unsendableRequestsEndAtOnce()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(QByteArray, headerValue);
    QFETCH(QString, partFile);
    QFETCH(QString, downloadFile);
    QFETCH(QString, logLine);

    // A single place makes a leak visible: if a failed request still held it, the next one at the
    // end could not be sent.
    m_queue->setMaxPending(1);
    LogCapture log(LogCapture::PassOn);
    auto *request = new HttpRequest;
    request->setMethod(method)
        ->setUrl(url.startsWith(QLatin1Char('/')) ? m_server.url(url) : QUrl(url))
        ->setHeader("X-Garbage", headerValue)
        ->setDownloadFilePath(downloadFile);
    request->setTimeout(0);
    if (!partFile.isEmpty()) {
        request->setUploadFilePath(partFile)->addMultipart(
            Part {{{"Content-Disposition", R"(form-data; name="f"; filename="f")"}}, {}, partFile});
    }
    const RequestResult result = runRequest(*m_manager, request, true, 10000);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.status, Request::Finished);
    QCOMPARE(result.errorCodes(), QStringLiteral("302/qt"));
    QVERIFY(result.deleted);
    QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QCOMPARE(m_server.hits(QStringLiteral("/echo")), 0);

    // It kept no place: the next request goes.
    QCOMPARE(m_queue->count(), 0);
    const RequestResult next = runRequest(*m_manager, newRequest("GET", QStringLiteral("/echo")));
    QCOMPARE(next.statusCode, 200);
}

void HttpRequestManagerTest::notAnHttpRequestEndsAtOnce()
{
    LogCapture log(LogCapture::PassOn);
    auto *request = new Request;
    const QPointer<Request> guard(request);
    int finished = 0;
    // The callback is attached before send(), because the end comes inside that call: finished is
    // already 1 on return, with no event loop in between.
    request->onFinished([&] { ++finished; });
    m_manager->send(request);
    QCOMPARE(finished, 1);
    QVERIFY(log.contains(QStringLiteral("Request is not a HttpRequest")));
    QCOMPARE(m_queue->count(), 0);
    // deleteLater() needs an event loop, which does not run here, so the pending deletion is
    // carried out by hand before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void HttpRequestManagerTest::statusOutcomes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("sequence");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<int>("statusCode");

    QTest::newRow("200") << "/flaky" << QList<int> {} << 1 << QString() << 200;
    QTest::newRow("404 is not retried")
        << "/status/404" << QList<int> {} << 1 << "203/qt 404/http" << 404;
    QTest::newRow("410 is not retried")
        << "/status/410" << QList<int> {} << 1 << "207/qt 410/http" << 410;
    // The request sets no limit of its own, so 3 is the default number of attempts. The errors of
    // three tries are not piled up: one pair remains.
    QTest::newRow("503 is retried until the attempts are used")
        << "/status/503" << QList<int> {} << 3 << "403/qt 503/http" << 503;
    // Success wipes what the failed attempt had recorded. In the next row the errors and status
    // are those of the second answer alone.
    QTest::newRow("503 then 200 ends without errors")
        << "/flaky" << QList<int> {503, 200} << 2 << QString() << 200;
    QTest::newRow("500 then 404") << "/flaky" << QList<int> {500, 404} << 2 << "203/qt 404/http"
                                  << 404;
    // The status line arrived before the connection broke, so the status is 200 although the
    // request failed: the errors tell success from failure, not the status.
    QTest::newRow("connection closed mid-body is retried")
        << "/close-mid-body" << QList<int> {} << 3 << "2/qt" << 200;
}

void HttpRequestManagerTest::statusOutcomes()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, sequence);
    QFETCH(int, hits);
    QFETCH(QString, errors);
    QFETCH(int, statusCode);

    m_server.setSequence(path, sequence);
    HttpRequest *request = newRequest("GET", path);
    int statusChanges = 0;
    // One counter runs across the attempts; its exact value depends on the retries, so just a
    // lower bound is checked.
    request->onStatusChanged([&] { ++statusChanges; });
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.status, Request::Finished);
    QCOMPARE(result.errorCodes(), errors);
    QCOMPARE(result.statusCode, statusCode);
    QCOMPARE(m_server.hits(path), hits);
    QVERIFY(result.deleted);
    QVERIFY(statusChanges > 3);
    if (statusCode == 404)
        QCOMPARE(result.errors.last().message, QStringLiteral("Not Found"));
}

void HttpRequestManagerTest::timeLimits_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("maxAttempts");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<int>("bodySize");

    // Two attempts mean two hits, yet a single error: the first attempt's cancellation is not
    // kept.
    QTest::newRow("no answer: cancelled and retried") << "/hang" << 500 << 2 << 2 << "5/qt" << 0;
    // 20 chunks at 200 ms take about 4000 ms, more than the limit of 3000. The row passes only if
    // progress starts the limit anew, as each gap is just 200 ms.
    QTest::newRow("progress keeps a slow answer alive")
        << "/trickle?chunks=20&size=10&interval=200" << 3000 << 1 << 1 << QString() << 200;
}

void HttpRequestManagerTest::timeLimits()
{
    QFETCH(QString, path);
    QFETCH(int, timeout);
    QFETCH(int, maxAttempts);
    QFETCH(int, hits);
    QFETCH(QString, errors);
    QFETCH(int, bodySize);

    HttpRequest *request = newRequest("GET", path);
    request->setTimeout(timeout);
    request->setMaxAttempts(maxAttempts);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.errorCodes(), errors);
    QCOMPARE(result.content.size(), bodySize);
    QCOMPARE(m_server.hits(QUrl(path, QUrl::StrictMode).path()), hits);
}

void HttpRequestManagerTest::callerAbortEndsWithoutRetry()
{
    HttpRequest *request = newRequest("GET", QStringLiteral("/hang"));
    // "Sent" comes before the server has read the request: abort once it holds it, so a retry
    // would show as a second hit.
    QTimer poll;
    poll.setInterval(20);
    // With request as the context object the connection ends when the request is deleted, so a
    // late tick cannot touch it. poll itself outlives the run because runRequest() returns first.
    QObject::connect(&poll, &QTimer::timeout, request, [this, request, &poll] {
        if (m_server.hits(QStringLiteral("/hang")) >= 1) {
            poll.stop();
            request->abort();
        }
    });
    request->onStatusChanged([request, &poll] {
        if (request->status() == Request::Sent)
            poll.start();
    });
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    // The caller's own abort is no failure: there is no error, and the status is 0 since no answer
    // came. The queue's clean() reports 5/qt for a request in the same state.
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(result.statusCode, 0);
    QCOMPARE(m_server.hits(QStringLiteral("/hang")), 1);
}

void HttpRequestManagerTest::cleanEndsRequestInFlight()
{
    HttpRequest *request = newRequest("GET", QStringLiteral("/hang"));
    // A time-out would end with the same 5/qt, so none is meant to step in here; the code can then
    // be put down to clean().
    request->setTimeout(0);
    // The delay gives the request time to reach the server and hang there; clean() then has a
    // reply to cancel.
    QTimer::singleShot(300, m_queue.get(), [this] { m_queue->clean(); });
    const RequestResult result = runRequest(*m_manager, request, true, 10000);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.status, Request::Finished);
    QCOMPARE(result.errorCodes(), QStringLiteral("5/qt"));
    QVERIFY(result.deleted);
}

void HttpRequestManagerTest::cancellationLogs_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("warnings");
    // What the program's own cancels leave in the log: nothing above debug for the caller's
    // abort and the queue's clean (the way every request ends when the program closes); one
    // warning of its own for a time-out, which is a failure.
    QTest::newRow("caller abort") << u"abort"_s << QStringList();
    QTest::newRow("queue cleaned") << u"clean"_s << QStringList();
    QTest::newRow("time-out") << u"timeout"_s << QStringList {u"Request timeout"_s};
}

void HttpRequestManagerTest::cancellationLogs()
{
    QFETCH(QString, how);
    QFETCH(QStringList, warnings);
    HttpRequest *request = newRequest("GET", QStringLiteral("/hang"));
    // The 300 ms apply to the time-out row only; the other two must be ended by the call below.
    request->setTimeout(how == u"timeout"_s ? 300 : 0);
    request->setMaxAttempts(1);
    QStringList lines;
    {
        LogCapture log;
        // send() is called directly since the test has to act between sending and ending. The
        // abort or clean waits for the server's hit, so it meets a request in flight.
        m_manager->send(request);
        QVERIFY(
            QTest::qWaitFor([this] { return m_server.hits(QStringLiteral("/hang")) >= 1; }, 10000));
        if (how == u"abort"_s)
            request->abort();
        else if (how == u"clean"_s)
            m_queue->clean();
        // The finished line is the last thing waited for; deletions are then run inside the
        // capture, so warnings from tearing down the request count too.
        QVERIFY(QTest::qWaitFor([&] { return log.contains(u"QNetworkReply::finished"_s); }, 10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const LogCapture::Entry &entry : log.entries())
            if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
                lines.append(entry.message);
    }
    QCOMPARE(lines.size(), warnings.size());
    for (int i = 0; i < warnings.size(); ++i)
        QVERIFY2(lines.at(i).contains(warnings.at(i)), qPrintable(lines.join(u'\n')));
}

void HttpRequestManagerTest::sentPastTheQueueStillEnds()
{
    // The last argument is false here. Compared with the 503 row of statusOutcomes() the server is
    // hit once instead of three times: there is no retry without the queue, but the end is still
    // reported.
    const RequestResult result
        = runRequest(*m_manager, newRequest("GET", QStringLiteral("/status/503")), false);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.errorCodes(), QStringLiteral("403/qt 503/http"));
    QCOMPARE(m_server.hits(QStringLiteral("/status/503")), 1);
}

void HttpRequestManagerTest::onlineAndReadyGateSending()
{
    m_manager->setOnline(false);
    HttpRequest *ordinary = newRequest("GET", QStringLiteral("/echo"));
    int finished = 0;
    ordinary->onFinished([&] { ++finished; });
    m_manager->send(ordinary);
    // Nothing signals that a request was held back, so the test waits a while and checks that no
    // hit came.
    QTest::qWait(300);
    QCOMPARE(m_server.hits(QStringLiteral("/echo")), 0);

    // Online again, but readiness has to be given anew; urgent requests pass meanwhile.
    m_manager->setOnline(true);
    QVERIFY(!m_manager->isReady());
    // Another route than that of the held request, so a hit on /echo could only mean that the
    // ordinary one slipped through.
    HttpRequest *urgent = newRequest("GET", QStringLiteral("/flaky"));
    urgent->setPriority(10000);
    const RequestResult urgentResult = runRequest(*m_manager, urgent);
    QCOMPARE(urgentResult.statusCode, 200);
    QCOMPARE(m_server.hits(QStringLiteral("/echo")), 0);
    QCOMPARE(finished, 0);

    m_manager->setReady(true);
    // The held request was neither dropped nor failed; setReady() is enough to send it, once.
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 30000);
    QCOMPARE(m_server.hits(QStringLiteral("/echo")), 1);
}

void HttpRequestManagerTest::multipartBody_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("post") << QByteArray("POST");
    QTest::newRow("put") << QByteArray("PUT");
}

void HttpRequestManagerTest::multipartBody()
{
    QFETCH(QByteArray, method);

    // File content that looks like multipart syntax must arrive untouched.
    QByteArray fileContent;
    // Runs through all 256 byte values, NUL, CR and LF included, before the fake boundary is
    // appended.
    for (int i = 0; i < 3000; ++i)
        fileContent.append(static_cast<char>(i % 256));
    fileContent.append("\r\n--boundary\r\nContent-Type: text/plain\r\n\r\n--\r\n");
    const QString filePath = m_dir.filePath(QStringLiteral("blob.bin"));
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileContent);
    file.close();

    const QByteArray meta = R"({"name":"blob.bin","size":3000})";
    HttpRequest *request = newRequest(method, QStringLiteral("/echo-multipart"));
    // A part brings its body in the second member or names a file in the third. The last part has
    // neither and must still arrive, as an empty part. The upload path on the request is set in
    // addition to the one in the part.
    request->setUploadFilePath(filePath)
        ->addMultipart(Part {{{"Content-Disposition", R"(form-data; name="meta")"},
                              {"Content-Type", "application/json"}},
                             meta,
                             {}})
        ->addMultipart(
            Part {{{"Content-Disposition", R"(form-data; name="file"; filename="blob.bin")"},
                   {"Content-Type", "application/octet-stream"}},
                  {},
                  filePath})
        ->addMultipart(Part {{{"Content-Disposition", R"(form-data; name="empty")"}}, {}, {}});
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.statusCode, 200);

    // Python's email parser is the oracle for the body's structure.
    const QJsonObject echo = result.json();
    QVERIFY(echo.value(QStringLiteral("multipart")).toBool());
    QVERIFY(echo.value(QStringLiteral("content_type"))
                .toString()
                .startsWith(QStringLiteral("multipart/form-data; boundary=")));
    // An empty list means the parser met no malformed boundary or header.
    QCOMPARE(echo.value(QStringLiteral("defects")).toArray(), QJsonArray());
    const QJsonArray parts = echo.value(QStringLiteral("parts")).toArray();
    QCOMPARE(parts.size(), 3);
    const auto body = [&](int i) {
        return QByteArray::fromBase64(
            parts.at(i).toObject().value(QStringLiteral("body")).toString().toLatin1());
    };
    const auto field = [&](int i, const char *name) {
        return parts.at(i).toObject().value(QLatin1String(name)).toString();
    };
    QCOMPARE(field(0, "name"), QStringLiteral("meta"));
    QCOMPARE(body(0), meta);
    QCOMPARE(field(1, "name"), QStringLiteral("file"));
    QCOMPARE(field(1, "filename"), QStringLiteral("blob.bin"));
    QCOMPARE(body(1), fileContent);
    QCOMPARE(field(2, "name"), QStringLiteral("empty"));
    QCOMPARE(body(2), QByteArray());
}

void HttpRequestManagerTest::updateNotice_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("notices");
    QTest::addColumn<bool>("required");

    // The query tells the route what to send back: build, url, name and req return as the notice,
    // while body and status shape the answer around it.
    const QString notice = QStringLiteral("build=300&url=https://u.invalid/pkg&name=2.0&req=12");
    const QString demand = QStringLiteral("&body=%7B%22result%22%3A%7B%22errorCode%22%3A104%7D%7D");
    // The same errorCode 104 in a successful answer does not make the update required; it takes a
    // failed status with it.
    QTest::newRow("success") << notice + demand << 1 << false;
    const QString failed = QStringLiteral("&status=403");
    QTest::newRow("failure with errorCode 104") << notice + failed + demand << 1 << true;
    // The failed answer's body is HTML, so no errorCode can be read from it: the notice still
    // comes, but not as required.
    QTest::newRow("failure with another body")
        << notice + failed + QStringLiteral("&body=%3Chtml%3E") << 1 << false;
    // With no url there is nothing to fetch the update from, so the signal is not sent at all.
    QTest::newRow("version without url")
        << QStringLiteral("build=300") + failed + demand << 0 << false;
}

void HttpRequestManagerTest::updateNotice()
{
    QFETCH(QString, query);
    QFETCH(int, notices);
    QFETCH(bool, required);

    QSignalSpy spy(m_manager.get(), &HttpRequestManager::appNeedUpdate);
    const RequestResult result
        = runRequest(*m_manager, newRequest("GET", QStringLiteral("/notice?") + query));
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(spy.count(), notices);
    // Without this return spy.first() would be called on an empty list.
    if (!notices)
        return;
    const QList<QVariant> arguments = spy.first();
    QCOMPARE(arguments.at(0).toString(), QStringLiteral("300"));
    QCOMPARE(arguments.at(1).toString(), QStringLiteral("2.0"));
    QCOMPARE(arguments.at(2).toString(), QStringLiteral("https://u.invalid/pkg"));
    QCOMPARE(arguments.at(3).toString(), QStringLiteral("12"));
    QCOMPARE(arguments.at(4).toBool(), required);
}

void HttpRequestManagerTest::garbageResponseHeaders()
{
    QSignalSpy spy(m_manager.get(), &HttpRequestManager::appNeedUpdate);
    HttpRequest *request = newRequest("GET", QStringLiteral("/garbage-headers"));
    // The answer's status and errors are left open; what must hold is that odd headers keep the
    // request neither from ending once nor from being deleted.
    request->setMaxAttempts(1);
    const RequestResult result = runRequest(*m_manager, request);
    QCOMPARE(result.finishedCount, 1);
    QVERIFY(result.deleted);
}

void HttpRequestManagerTest::nonJsonBody()
{
    LogCapture log(LogCapture::PassOn);
    // The route labels the body as JSON although it is the start of an HTML page, so the label
    // cannot make parse() accept it.
    const RequestResult result = runRequest(
        *m_manager, newRequest("GET", QStringLiteral("/text?type=application/json&body=%3Chtml")));
    QCOMPARE(result.statusCode, 200);
    TextResponse response;
    QVERIFY(!response.parse(result.content));
    QCOMPARE(response.calls, 0);
    QVERIFY(log.contains(QStringLiteral("response body is not JSON")));
}

void HttpRequestManagerTest::redirectLocation_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("location");

    // The encoded %3F and %3D belong to the location value; the server decodes them and answers
    // with ?a=1 in it.
    QTest::newRow("absolute") << "/status/302?location=https://x.invalid/next%3Fa%3D1"
                              << "https://x.invalid/next?a=1";
    // The location comes back as sent, not resolved against the request's URL; a caller that needs
    // a full URL has to do that.
    QTest::newRow("relative stays relative") << "/status/301?location=/other/place"
                                             << "/other/place";
    // An empty result covers the three cases without a redirect: success, error and a URL that is
    // refused.
    QTest::newRow("no redirect") << "/status/200" << QString();
    QTest::newRow("not found") << "/status/404" << QString();
    QTest::newRow("not an http URL") << "file:///etc/hostname" << QString();
}

void HttpRequestManagerTest::redirectLocation()
{
    QFETCH(QString, url);
    QFETCH(QString, location);

    const QString target = url.startsWith(QLatin1Char('/')) ? m_server.url(url).toString() : url;
    QCOMPARE(m_manager->getRedirectLocation(target, 10000), location);
}

void HttpRequestManagerTest::redirectLocationGivesUp()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_manager->getRedirectLocation(m_server.url(QStringLiteral("/hang")).toString(), 500),
             QString());
    // The lower bound shows that the call waited for its limit instead of failing at once; the 50
    // ms of slack allow for timer inaccuracy.
    QVERIFY(clock.elapsed() >= 450);
}

// The answer comes through the event loop, never inside the call, and not to a context that is
// gone by then.
void HttpRequestManagerTest::redirectLocationLater()
{
    const QString target
        = m_server.url(QStringLiteral("/status/302?location=https://x.invalid/next")).toString();
    QObject context;
    QStringList answers;
    m_manager->requestRedirectLocation(
        target, 10000, &context, [&answers](const QString &location) { answers << location; });
    QVERIFY(answers.isEmpty());
    QTRY_COMPARE(answers, QStringList {QStringLiteral("https://x.invalid/next")});

    auto *gone = new QObject;
    bool late = false;
    m_manager->requestRedirectLocation(target, 10000, gone,
                                       [&late](const QString &) { late = true; });
    // Deleted before the event loop runs again, so the answer has to be dropped along with its
    // context.
    delete gone;
    // A later request on the same server answers after the dropped one would have.
    answers.clear();
    m_manager->requestRedirectLocation(
        target, 10000, &context, [&answers](const QString &location) { answers << location; });
    QTRY_COMPARE(answers.size(), 1);
    QVERIFY(!late);
}

void HttpRequestManagerTest::logsHoldNoQueryOrSession()
{
    LogCapture log(LogCapture::PassOn);
    // A plain answer, an error and a redirect are logged in different ways, and the redirect also
    // carries the secret inside its Location value.
    for (const QString &path :
         {QStringLiteral("/echo?token=QUERYSECRET"),
          QStringLiteral("/status/404?token=QUERYSECRET"),
          QStringLiteral("/status/302?location=/echo%3Ftoken%3DQUERYSECRET")}) {
        HttpRequest *request = newRequest("GET", path);
        request->setHeader("X-Vorlane-Session", "SESSIONSECRET");
        QCOMPARE(runRequest(*m_manager, request).finishedCount, 1);
    }
    m_manager->getRedirectLocation(
        m_server.url(QStringLiteral("/status/302?token=QUERYSECRET&location=/x%3Fk%3DQUERYSECRET"))
            .toString(),
        10000);

    const QString all = log.lines().join(QLatin1Char('\n'));
    // These lines must be there for the absence checks to mean something: they show that the
    // request, the redirect and the error text were logged, with the path but without the query.
    QVERIFY(all.contains(QStringLiteral("/echo")));
    QVERIFY(all.contains(QStringLiteral("QNetworkReply::redirected")));
    QVERIFY2(!all.contains(QStringLiteral("QUERYSECRET")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("Error transferring /status/404")));
    QVERIFY2(!all.contains(QStringLiteral("SESSIONSECRET")), qPrintable(all));
}

VORLANE_TEST_MAIN(HttpRequestManagerTest)
#include "HttpRequestManagerTest.moc"
