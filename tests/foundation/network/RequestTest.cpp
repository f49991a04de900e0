/*
 * Checks requests and the parsers of replies without any network traffic: setters, signals and
 * callbacks, header validation, update notices, JSON bodies, and how the answer to a download
 * meets a partial file. Several cases are table driven: a slot ending in _data fills the rows, and
 * the slot it is named after runs once for each row and fetches the columns by name. Every run
 * builds its own objects, so no state passes from one row to the next. Form encoding is compared
 * with what a Python process decodes, so that case needs an interpreter PythonScript can start.
 */
#include "support/LogCapture.h"
#include "support/PythonScript.h"

#include "foundation/network/DownloadFile.h"
#include "foundation/network/HttpHeaders.h"
#include "foundation/network/HttpRequest.h"
#include "foundation/network/JsonHttpResponse.h"
#include "foundation/network/UpdateNotice.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dwel::network::DownloadFile;
using dwel::network::Error;
using dwel::network::HttpRequest;
using dwel::network::Request;
using dwel::network::UpdateNotice;

// Makes the list usable as a column of test data; the macro has to stand outside any namespace and
// name the type in full.
Q_DECLARE_METATYPE(QList<dwel::network::Error>)

namespace {

using Headers = QMap<QByteArray, QByteArray>;

// Decodes a form body with Python's urllib, the oracle for what a server reads.
QJsonArray decodeFormWithPython(const QByteArray &body)
{
    // The script reads the body from standard input and prints a JSON list of [key, value] pairs
    // in body order. keep_blank_values keeps "e=" as a pair, and strict_parsing turns a malformed
    // field into an error instead of dropping it.
    const PythonScript::Result result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import sys, json, urllib.parse; "
                        "print(json.dumps(urllib.parse.parse_qsl(sys.stdin.read(), "
                        "keep_blank_values=True, strict_parsing=True)))")},
        body);
    // A failed run gives an empty array, which cannot equal the expected pairs, so the comparison
    // fails rather than passing by accident.
    if (!result.ok)
        return {};
    return QJsonDocument::fromJson(result.output).array();
}

// Counts how often parse() reaches fromJson(), so a test can tell a refused body from one that was
// parsed but held no value.
class RecordingResponse : public dwel::network::JsonHttpResponse
{
public:
    void fromJson(const QJsonDocument &document) override
    {
        ++calls;
        value = document.object().value(QStringLiteral("value")).toString();
    }

    int calls = 0;
    QString value;
};

} // namespace

// Qt Test finds its cases through the meta-object, so a new case runs only once it is declared
// here as a private slot.
class RequestTest : public QObject
{
    Q_OBJECT

private slots:
    void errorString_data();
    void errorString();
    void setStatusSignalsChangesOnly();
    void formContent_data();
    void formContent();
    void jsonContentIsCompact();
    void contentTypeFollowsLastSetter();
    void setHeaderKeepsLastValue();
    void abortSetsFlagAndSignals();
    void callbacksRunInConnectionOrder();
    void settersChain();
    void headerValidation_data();
    void headerValidation();
    void responseHeaderIgnoresCase();
    void updateNotice_data();
    void updateNotice();
    void jsonResponseParse_data();
    void jsonResponseParse();
    void downloadAnswer_data();
    void downloadAnswer();
};

void RequestTest::errorString_data()
{
    QTest::addColumn<QList<Error>>("errors");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("last");

    QTest::newRow("none") << QList<Error> {} << QString() << QString();
    QTest::newRow("two") << QList<Error> {{203, QStringLiteral("Gone"), "qt"},
                                          {404, QStringLiteral("Not Found"), "http"}}
                         << QStringLiteral("Gone (#203), Not Found (#404)")
                         << QStringLiteral("Not Found (#404)");
    // Without a message the text is the bare code, "408", not a message followed by "(#408)".
    QTest::newRow("bare code") << QList<Error> {{408, QString(), "qt"}} << QStringLiteral("408")
                               << QStringLiteral("408");
}

// Each setError() appends to the list and signals once. errorString(false) joins all the entries,
// errorString(true) gives only the last one.
void RequestTest::errorString()
{
    QFETCH(QList<Error>, errors);
    QFETCH(QString, all);
    QFETCH(QString, last);

    Request request;
    QSignalSpy errorSpy(&request, &Request::errorOccurred);
    for (const Error &error : errors)
        request.setError(error.code, error.message, error.domain);
    QCOMPARE(errorSpy.count(), errors.size());
    QCOMPARE(request.errors(), errors);
    QCOMPARE(request.errorString(false), all);
    QCOMPARE(request.errorString(true), last);

    request.clearErrors();
    QVERIFY(request.errors().isEmpty());
    // The count is unchanged: clearing the errors does not signal errorOccurred.
    QCOMPARE(errorSpy.count(), errors.size());
}

// What counts as a change is the pair of status and text: the same pair again is silent, while the
// same status with a new text signals once more.
void RequestTest::setStatusSignalsChangesOnly()
{
    Request request;
    QCOMPARE(request.status(), Request::New);
    QSignalSpy spy(&request, &Request::statusChanged);

    request.setStatus(Request::Queued, QString());
    request.setStatus(Request::Queued, QString());
    QCOMPARE(spy.count(), 1);
    request.setStatus(Request::Queued, QStringLiteral("again"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(request.statusText(), QStringLiteral("again"));
    // Called without a text, setStatus() clears the old one, so "again" does not outlive the
    // status it belonged to.
    request.setStatus(Request::Sending);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(request.statusText(), QString());
}

void RequestTest::formContent_data()
{
    QTest::addColumn<QVariantMap>("form");
    QTest::addColumn<QByteArray>("body");

    // QVariantMap iterates in key order, so "a" is written before "b" although it was inserted
    // after it; the number 2 goes out as text.
    QTest::newRow("ordered and escaped")
        << QVariantMap {{QStringLiteral("b"), 2}, {QStringLiteral("a"), QStringLiteral("x y&z")}}
        << QByteArray("a=x%20y%26z&b=2");
    // A plus sign must become %2B, because a form parser reads a bare "+" as a space. The u-umlaut
    // goes out as its two UTF-8 bytes, C3 and BC, while ~ - . _ stay as they are.
    QTest::newRow("plus, equals, unicode")
        << QVariantMap {{QStringLiteral("k=1"), QStringLiteral("1+1=2")},
                        {QStringLiteral("name"), QStringLiteral("J\u00fcrgen ~-._")}}
        << QByteArray("k%3D1=1%2B1%3D2&name=J%C3%BCrgen%20~-._");
    // A null string still keeps its key: the pair goes out as "e=" and is not left out.
    QTest::newRow("empty value") << QVariantMap {{QStringLiteral("e"), QString()}}
                                 << QByteArray("e=");
}

void RequestTest::formContent()
{
    QFETCH(QVariantMap, form);
    QFETCH(QByteArray, body);

    HttpRequest request;
    // text/plain is set first to show that the form setter replaces it with the form type.
    request.setContentType("text/plain")->setContent(form);
    QCOMPARE(request.content(), body);
    QCOMPARE(request.contentType(), QByteArray("application/x-www-form-urlencoded"));

    // A form parser reads back exactly the pairs that went in.
    QJsonArray expected;
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        expected.append(QJsonArray {it.key(), it.value().toString()});
    QCOMPARE(decodeFormWithPython(request.content()), expected);
}

void RequestTest::jsonContentIsCompact()
{
    HttpRequest request;
    const QJsonObject object {{QStringLiteral("a"), 1},
                              {QStringLiteral("list"), QJsonArray {QStringLiteral("x y"), true}}};
    request.setContent(QJsonDocument(object));
    // Exact bytes can be compared because QJsonObject orders its keys. Only the white space
    // between tokens goes; the space inside "x y" stays.
    QCOMPARE(request.content(), QByteArray(R"({"a":1,"list":["x y",true]})"));
    QCOMPARE(request.contentType(), QByteArray("application/json"));
}

// The setter that ran last decides the type, with one exception: raw bytes bring no type of their
// own, so setContent(QByteArray) leaves the "text/plain" set before it.
void RequestTest::contentTypeFollowsLastSetter()
{
    HttpRequest request;
    request.setContentType("application/json")->setUploadFilePath(QStringLiteral("/tmp/f"));
    QCOMPARE(request.contentType(), QByteArray("multipart/form-data"));
    request.setContentType("text/plain");
    QCOMPARE(request.contentType(), QByteArray("text/plain"));
    request.setContent(QByteArray("raw"));
    QCOMPARE(request.contentType(), QByteArray("text/plain"));
}

// The second X-A replaces the first instead of joining it, so three calls leave two headers.
void RequestTest::setHeaderKeepsLastValue()
{
    HttpRequest request;
    request.setHeader("X-A", "1")->setHeader("X-A", "2")->setHeader("X-B", "3");
    QCOMPARE(request.headers(), (Headers {{"X-A", "2"}, {"X-B", "3"}}));
}

void RequestTest::abortSetsFlagAndSignals()
{
    Request request;
    QSignalSpy spy(&request, &Request::requestAbort);
    QVERIFY(!request.isAborted());
    request.abort();
    QCOMPARE(spy.count(), 1);
    QVERIFY(request.isAborted());
    // A later status change must not lower the flag, so a request that is queued after its abort
    // still counts as aborted.
    request.setStatus(Request::Queued);
    QVERIFY(request.isAborted());
}

// Entries are written when a signal fires, so the two finished callbacks come last although they
// were registered first. Between those two, the order of registration holds.
void RequestTest::callbacksRunInConnectionOrder()
{
    Request request;
    QStringList calls;
    request.onFinished([&] { calls << QStringLiteral("first"); });
    request.onFinished([&] { calls << QStringLiteral("second"); });
    request.onDownloadProgress([&](qint64 received, qint64 total) {
        calls << QStringLiteral("down %1/%2").arg(received).arg(total);
    });
    request.onUploadProgress([&](qint64 sent, qint64 total) {
        calls << QStringLiteral("up %1/%2").arg(sent).arg(total);
    });
    request.onStatusChanged([&] { calls << QStringLiteral("status"); });
    request.onErrorOccurred([&] { calls << QStringLiteral("error"); });
    request.onResponseHeadersChanged([&] { calls << QStringLiteral("headers"); });
    request.onResponseReceived([&] { calls << QStringLiteral("response"); });

    emit request.downloadProgress(5, 10);
    emit request.uploadProgress(7, 8);
    // setStatus() and setError() emit their signals themselves; the others are emitted by hand,
    // because nothing sends this request.
    request.setStatus(Request::Sent);
    request.setError(1, QString(), "qt");
    emit request.responseHeadersChanged();
    emit request.responseReceived();
    emit request.finished();
    // Comparing the whole list also shows that each callback ran exactly once.
    QCOMPARE(calls,
             (QStringList {QStringLiteral("down 5/10"), QStringLiteral("up 7/8"),
                           QStringLiteral("status"), QStringLiteral("error"),
                           QStringLiteral("headers"), QStringLiteral("response"),
                           QStringLiteral("first"), QStringLiteral("second")}));
}

void RequestTest::settersChain()
{
    HttpRequest request;
    int marker = 0;
    // Values such as -1 and 0 must be stored as given and not clamped: the queue reads a negative
    // time limit as "use the queue's own" and zero as "no limit".
    Request *self = request.setPriority(10000)
                        ->setTimeout(-1)
                        ->setMaxAttempts(0)
                        ->setRequiredFlag("a")
                        ->setStopFlag("b")
                        ->setUniqueTag("tag")
                        ->setQueueOptions(&marker)
                        ->setResponseType(Request::RawResponse);
    QCOMPARE(self, &request);
    QCOMPARE(request.priority(), 10000);
    QCOMPARE(request.timeout(), -1);
    QCOMPARE(request.maxAttempts(), 0);
    QCOMPARE(request.requiredFlags(), QSet<QByteArray> {"a"});
    QCOMPARE(request.stopFlags(), QSet<QByteArray> {"b"});
    QCOMPARE(request.uniqueTag(), QByteArray("tag"));
    QCOMPARE(request.queueOptions(), static_cast<void *>(&marker));
    QCOMPARE(request.responseType(), Request::RawResponse);

    HttpRequest defaults;
    QCOMPARE(defaults.priority(), 100);
    QCOMPARE(defaults.timeout(), 30000);
    QCOMPARE(defaults.maxAttempts(), 3);
    QCOMPARE(defaults.responseType(), Request::JsonResponse);
    // A request has id 0 until a manager sends it; managers number from 1.
    QCOMPARE(defaults.id(), 0);
}

void RequestTest::headerValidation_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");

    // The tab is the one control character among these rows that a value may hold.
    QTest::newRow("plain") << QByteArray("X-Vorlane-Session") << QByteArray("abc def\t1") << true;
    QTest::newRow("empty value") << QByteArray("X-A") << QByteArray() << true;
    QTest::newRow("utf-8 value") << QByteArray("X-A") << QByteArray("J\xc3\xbcrgen") << true;
    // A line break would end the header line, and "X-Evil: 2" would go out as a header of its own.
    QTest::newRow("CRLF injection") << QByteArray("X-A") << QByteArray("1\r\nX-Evil: 2") << false;
    QTest::newRow("bare LF") << QByteArray("X-A") << QByteArray("1\n2") << false;
    // The length 3 is passed because the constructor would otherwise stop at the NUL and check
    // only "1". The literal is split so that \0 and the digit 2 are not read together as one octal
    // escape.
    QTest::newRow("NUL") << QByteArray("X-A")
                         << QByteArray("1\0"
                                       "2",
                                       3)
                         << false;
    QTest::newRow("escape") << QByteArray("X-A") << QByteArray("\x1b[31m") << false;
    QTest::newRow("DEL") << QByteArray("X-A") << QByteArray("\x7f") << false;
    QTest::newRow("name with space") << QByteArray("X A") << QByteArray("1") << false;
    QTest::newRow("name with colon") << QByteArray("X-A:") << QByteArray("1") << false;
    // A value may be empty, a name may not.
    QTest::newRow("empty name") << QByteArray() << QByteArray("1") << false;
}

void RequestTest::headerValidation()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    // Each invalid row spoils only one of the two parts, so a wrong verdict points to either the
    // name check or the value check.
    QCOMPARE(dwel::network::isValidHeaderName(name) && dwel::network::isValidHeaderValue(value),
             valid);
}

void RequestTest::responseHeaderIgnoresCase()
{
    HttpRequest request;
    request.setResponseHeader("content-range", "bytes 0-1/2");
    QCOMPARE(request.responseHeader("Content-Range"), QByteArray("bytes 0-1/2"));
    QCOMPARE(request.responseHeader("CONTENT-RANGE"), QByteArray("bytes 0-1/2"));
    // A header that was not set reads as an empty array.
    QCOMPARE(request.responseHeader("Content-Length"), QByteArray());
}

// A notice needs both the version and the URL header. It is required only if the reply also failed
// and result.errorCode in its body is the number 104.
void RequestTest::updateNotice_data()
{
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("required");

    const Headers both {{"X-Latest-Version", "300"}, {"X-Latest-Version-Url", "https://u/p"}};
    const QByteArray demand = R"({"result": {"errorCode": 104}})";
    QTest::newRow("no notice") << Headers {} << false << QByteArray() << false << false;
    // Without the URL there is no notice, even though the reply failed and its body holds code
    // 104.
    QTest::newRow("version without url")
        << Headers {{"X-Latest-Version", "300"}} << true << demand << false << false;
    QTest::newRow("failed with 104") << both << true << demand << true << true;
    QTest::newRow("success with 104") << both << false << demand << true << false;
    QTest::newRow("failed, other code")
        << both << true << QByteArray(R"({"result": {"errorCode": 105}})") << true << false;
    // The string "104" is not the number 104: the notice is still there, but it is not required.
    QTest::newRow("failed, code as text")
        << both << true << QByteArray(R"({"result": {"errorCode": "104"}})") << true << false;
    // A body that cannot be parsed costs only the required flag, since the notice itself comes
    // from the headers.
    QTest::newRow("failed, not JSON") << both << true << QByteArray("<html>") << true << false;
    QTest::newRow("names in other case")
        << Headers {{"x-latest-version", "300"}, {"X-LATEST-VERSION-URL", "https://u/p"}} << true
        << demand << true << true;
}

void RequestTest::updateNotice()
{
    QFETCH(Headers, headers);
    QFETCH(bool, failed);
    QFETCH(QByteArray, body);
    QFETCH(bool, present);
    QFETCH(bool, required);

    // The optional name is added to every row, so the rows without a notice also show that this
    // header alone does not make one.
    Headers withOptional = headers;
    withOptional.insert("X-Latest-Version-Name", "2.0");
    const std::optional<UpdateNotice> notice = UpdateNotice::fromReply(withOptional, failed, body);
    QCOMPARE(notice.has_value(), present);
    if (!present)
        return;
    QCOMPARE(notice->latestBuild, QStringLiteral("300"));
    QCOMPARE(notice->url, QStringLiteral("https://u/p"));
    QCOMPARE(notice->latestVersion, QStringLiteral("2.0"));
    // No row sends the platform requirements, so the field must stay empty while the notice is
    // still valid.
    QCOMPARE(notice->platformRequirements, QString());
    QCOMPARE(notice->required, required);
}

void RequestTest::jsonResponseParse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parsed");

    QTest::newRow("object") << QByteArray(R"({"value": "v"})") << true;
    QTest::newRow("html") << QByteArray("<html>502 Bad Gateway</html>") << false;
    QTest::newRow("truncated") << QByteArray(R"({"value": )") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The explicit length keeps the NUL and the byte after it in the body.
    QTest::newRow("binary") << QByteArray("\xff\xfe\0\x01", 4) << false;
}

void RequestTest::jsonResponseParse()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parsed);

    // Has to exist before parse() runs, or the message looked for below would not be captured.
    LogCapture log(LogCapture::PassOn);
    RecordingResponse response;
    QCOMPARE(response.parse(body), parsed);
    // For a refused body fromJson() must not run at all, so a response object is never filled from
    // an empty document.
    QCOMPARE(response.calls, parsed ? 1 : 0);
    if (parsed) {
        QCOMPARE(response.value, QStringLiteral("v"));
    } else {
        QVERIFY(log.contains(QStringLiteral("response body is not JSON")));
        // The reason is logged, the body is not.
        QVERIFY(!log.contains(QStringLiteral("Bad Gateway")));
    }
}

// The columns are the bytes already on disk, the status and Content-Range of the reply, the
// expected decision, and the file afterwards. No reply body is written, so the last column shows
// only what the decision did to the old bytes.
void RequestTest::downloadAnswer_data()
{
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("fileAfter");

    const QByteArray part("0123456789");
    // The decisions travel as int, so the enum needs no meta-type registration to be a column.
    const int store = DownloadFile::Store;
    const int reject = DownloadFile::Reject;
    const int keep = DownloadFile::Keep;
    // The file holds ten bytes at offsets 0 to 9, so the rest has to start at 10.
    QTest::newRow("206 continues") << part << 206 << QByteArray("bytes 10-19/20") << store << part;
    QTest::newRow("206 unknown length")
        << part << 206 << QByteArray("bytes 10-19/*") << store << part;
    QTest::newRow("206 letter case")
        << part << 206 << QByteArray("BYTES 10-19/20") << store << part;
    // A start at 11 would leave a gap at offset 10; the start at 0 in the next row would put the
    // first ten bytes into the file twice.
    QTest::newRow("206 starts too late")
        << part << 206 << QByteArray("bytes 11-19/20") << reject << part;
    QTest::newRow("206 starts over")
        << part << 206 << QByteArray("bytes 0-19/20") << reject << part;
    QTest::newRow("206 garbage") << part << 206 << QByteArray("bytes \x7fgarbage/") << reject
                                 << part;
    QTest::newRow("206 no range") << part << 206 << QByteArray() << reject << part;
    QTest::newRow("206 end before start")
        << part << 206 << QByteArray("bytes 10-5/20") << reject << part;
    // Offsets count from zero and the end is inclusive, so the last byte of 20 is 19 and an end of
    // 20 is one too many.
    QTest::newRow("206 end past length")
        << part << 206 << QByteArray("bytes 10-20/20") << reject << part;
    QTest::newRow("206 to empty file")
        << QByteArray() << 206 << QByteArray("bytes 0-9/10") << store << QByteArray();
    // A 200 brings the whole content, so the old bytes are cut off first; otherwise they would
    // stand in front of it.
    QTest::newRow("200 restarts") << part << 200 << QByteArray() << store << QByteArray();
    QTest::newRow("200 to empty file")
        << QByteArray() << 200 << QByteArray() << store << QByteArray();
    QTest::newRow("204 to partial file") << part << 204 << QByteArray() << reject << part;
    // An error reply leaves the ten bytes as they were, so its body cannot mix with the download.
    QTest::newRow("404 is kept apart") << part << 404 << QByteArray() << keep << part;
    QTest::newRow("416 is kept apart") << part << 416 << QByteArray("bytes */10") << keep << part;
}

void RequestTest::downloadAnswer()
{
    QFETCH(QByteArray, partial);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(int, answer);
    QFETCH(QByteArray, fileAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("download.bin"));
    // For an empty partial nothing is created beforehand, so open() must also cope with a path
    // that does not exist yet.
    if (!partial.isEmpty()) {
        // Leaving this scope closes the file and flushes its bytes before DownloadFile opens the
        // same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(partial);
    }

    DownloadFile download(path);
    QVERIFY(download.open());
    QCOMPARE(static_cast<int>(download.accept(status, contentRange)), answer);
    // Only Reject comes with a reason; Store and Keep leave it empty.
    QCOMPARE(download.rejection().isEmpty(), answer != DownloadFile::Reject);
    // Decided once: a second look changes nothing.
    QCOMPARE(static_cast<int>(download.accept(200, QByteArray())), answer);
    download.close();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fileAfter);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included below the class.
VORLANE_TEST_MAIN(RequestTest)
#include "RequestTest.moc"
