// Two running test builds of the program exchange file messages through the stand-in server
// behind nginx with nchan: the copy, encryption, upload, file queue, download and decryption of
// the attachment pipeline, end to end. The receiver's stored files are also opened by an
// independent oracle with the keys from the message; faults of the server's file store and a
// kill of the sender mid-upload must end with a whole file or an error, never with wrong bytes.
#include "ProgramInstance.h"
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/PythonScript.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// The limit of each long wait here. It has to stay well above the 30 s that the "never answers"
// row spends on its first attempt before the retry can begin.
constexpr int kFileDeliveryTimeoutMs = 120000;
// Values of "state" in the answer to the attachment command, compared as plain numbers, so they
// have to match the program's own. A missing state reads as 0 and counts as neither loaded nor
// failed.
constexpr int kLoaded = 4;
constexpr int kError = 6;
// Path for the fault rules, with an asterisk in place of the file's own part, because a rule is
// set before the upload exists. The request lookup in killDuringDownload() uses the full path
// instead.
const QString kMediaPrefix = QStringLiteral("/api/v3/media/attachments/*");

// A file of random bytes written in pieces, so that 64 MiB never sit in memory.
QString writeRandomFile(const QString &path, qint64 size)
{
    QFile file(path);
    // An empty path tells the caller that the file could not be opened; files() checks for it
    // before hashing.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Seeded with the size, so a given size yields the same bytes on each run and a failure can be
    // repeated with the same content.
    QRandomGenerator random {quint32(size)};
    // The piece is 1048576 bytes, a multiple of 4, so the 262144 numbers drawn below fill it
    // completely. Another size could leave uninitialized bytes at its end.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    // Counts down by whole pieces and may end below zero: 300000 bytes take one pass, which writes
    // 300000 and leaves -748576. Size 0 takes no pass and gives an empty file, 64 MiB takes 64.
    for (qint64 left = size; left > 0; left -= piece.size()) {
        random.fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
        file.write(piece.constData(), qMin<qint64>(left, piece.size()));
    }
    return path;
}

QString writeTextFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write gives an empty path too, just like a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() ? path
                                                                                    : QString();
}

QJsonObject fileCommand(const ProgramInstance &instance, const QString &cmd,
                        const QJsonObject &arguments)
{
    // Works on a copy, so the caller's arguments stay as they are; a "cmd" among them would be
    // replaced.
    QJsonObject command = arguments;
    command.insert(QStringLiteral("cmd"), cmd);
    return instance.command(command);
}

QList<QJsonObject> incomingFileMessages(const ProgramInstance &instance)
{
    QList<QJsonObject> out;
    const QJsonArray messages
        = instance.command({{QStringLiteral("cmd"), QStringLiteral("messages")}})
              .value(QStringLiteral("messages"))
              .toArray();
    for (const QJsonValue &value : messages) {
        const QJsonObject message = value.toObject();
        const QString type = message.value(QStringLiteral("messageType")).toString();
        // An empty type counts as text, here and in incomingTexts(), so an incoming message is in
        // exactly one of the two lists. Both keep the order of the answer, which lets callers skip
        // older messages with mid(before).
        if (message.value(QStringLiteral("incoming")).toBool() && !type.isEmpty()
            && type != QLatin1String("text"))
            out.append(message);
    }
    return out;
}

QList<QJsonObject> incomingTexts(const ProgramInstance &instance)
{
    QList<QJsonObject> out;
    const QJsonArray messages
        = instance.command({{QStringLiteral("cmd"), QStringLiteral("messages")}})
              .value(QStringLiteral("messages"))
              .toArray();
    for (const QJsonValue &value : messages) {
        const QJsonObject message = value.toObject();
        const QString type = message.value(QStringLiteral("messageType")).toString();
        if (message.value(QStringLiteral("incoming")).toBool()
            && (type.isEmpty() || type == QLatin1String("text")))
            out.append(message);
    }
    return out;
}

// Reads nothing but messageId from message, so callers may pass an object made by hand with that
// one field. With a target the callers expect the file decrypted to that path and its hash in
// "sha256"; without one they just read the record.
QJsonObject attachmentOf(const ProgramInstance &instance, const QJsonObject &message,
                         const QString &target = QString())
{
    QJsonObject arguments {
        {QStringLiteral("messageId"), message.value(QStringLiteral("messageId"))}};
    if (!target.isEmpty())
        arguments.insert(QStringLiteral("target"), target);
    return fileCommand(instance, QStringLiteral("attachment"), arguments);
}

// Files of the folder whose name is a bare UUID: downloads, whole or partial.
QStringList downloadFiles(const QString &folder)
{
    QStringList out;
    // A UUID in text form has 32 digits and 4 dashes, hence 36 characters. A name with a suffix is
    // longer and is not counted, and subfolders are not searched.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (name.size() == 36 && name.count(QLatin1Char('-')) == 4)
            out.append(name);
    return out;
}

// The pipeline's lines of a program's log, for failure messages.
QByteArray pipelineLog(ProgramInstance &instance)
{
    static const QStringList categories {
        QStringLiteral("[FileManager]"),     QStringLiteral("[attachment_cryptor]"),
        QStringLiteral("[LoadingManager]"),  QStringLiteral("[UploadingTask]"),
        QStringLiteral("[DownloadingTask]"), QStringLiteral("[messagemanager]")};
    QStringList lines;
    for (const QString &line : instance.run().log().split(QLatin1Char('\n')))
        for (const QString &category : categories)
            if (line.contains(category))
                lines.append(line.left(300));
    // Keeps the last 60 lines: of 100 it drops the first 40, while for 20 the start is held at 0
    // and all of them stay.
    return lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n')).toUtf8();
}

// Prints both programs' pipeline lines; the message of a failed wait.
const char *explain(ProgramInstance &a, ProgramInstance &b)
{
    // The logs go out as a warning, and the returned text is a literal, so the pointer stays valid
    // for QVERIFY2 without a buffer to keep alive.
    qWarning().noquote() << pipelineLog(a) << "\n----\n" << pipelineLog(b);
    return "see the pipeline lines above";
}

} // namespace

// Both programs start once and serve all the tests, so messages pile up from one test to the next.
// That is why each test notes a count first and looks at what came after it, and why the kill
// tests start their program again before they end.
class FileRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        QVERIFY(m_files.isValid());
        // Made after the servers have started, because the programs take the server's address
        // here. They are held by pointer so that they can be created this late.
        m_a = std::make_unique<ProgramInstance>(QStringLiteral("FilesA"), m_servers.url());
        m_b = std::make_unique<ProgramInstance>(QStringLiteral("FilesB"), m_servers.url());
        QVERIFY2(m_a->startAndLogIn(), qPrintable(m_a->run().log().right(3000)));
        QVERIFY2(m_b->startAndLogIn(), qPrintable(m_b->run().log().right(3000)));
    }

    // Qt Test calls this before each test function and each data row. A failed check returns early
    // and may skip the test's own clearFaults(), and a rule left behind would then hit the next
    // test.
    void init() { clearFaults(); }

    // Files of every size class, an image and a contact card go from A to B; B's decrypted
    // copies equal A's originals, and its stored encrypted files open with the oracle.
    void files()
    {
        QImage image(640, 320, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels, so it is filled before it is saved.
        image.fill(Qt::darkCyan);
        const QString picture = m_files.filePath(QStringLiteral("picture.png"));
        QVERIFY(image.save(picture));
        const QStringList paths {
            writeRandomFile(m_files.filePath(QStringLiteral("empty.bin")), 0),
            writeRandomFile(m_files.filePath(QStringLiteral("one.bin")), 1),
            writeRandomFile(m_files.filePath(QStringLiteral("mebibyte.bin")), 1 << 20),
            writeRandomFile(m_files.filePath(QStringLiteral("large.bin")), qint64(64) << 20),
            picture,
            writeTextFile(m_files.filePath(QStringLiteral("card.contact")),
                          QByteArrayLiteral("{\"name\": \"Card\", \"hashes\": {\"software_p2p\": "
                                            "{\"public_hash\": \"AAAA\"}}}")),
        };
        // Keyed by name because the files may arrive in another order than they were sent. The
        // names in paths therefore have to differ, or one entry would replace another.
        QHash<QString, QString> expected; // file name -> SHA-256
        for (const QString &path : paths) {
            QVERIFY(!path.isEmpty());
            expected.insert(QFileInfo(path).fileName(), sha256Of(path));
        }
        const int before = incomingFileMessages(*m_b).size();
        for (const QString &path : paths) {
            const QJsonObject answer = fileCommand(
                *m_a, QStringLiteral("sendFile"),
                {{QStringLiteral("to"), m_b->pkHash()}, {QStringLiteral("path"), path}});
            // This shows that the command was accepted, not that the file was read:
            // failedFileDoesNotHoldTheQueue() gets the same answer for a path that does not exist.
            QVERIFY2(answer.value(QStringLiteral("ok")).toBool(),
                     QJsonDocument(answer).toJson().constData());
        }
        QList<QJsonObject> received;
        const bool delivered = QTest::qWaitFor(
            [&] {
                // Fetched anew on each poll and kept outside the lambda, so the checks after the
                // wait use the list that satisfied it.
                received = incomingFileMessages(*m_b).mid(before);
                if (received.size() < paths.size())
                    return false;
                for (const QJsonObject &message : received)
                    if (attachmentOf(*m_b, message).value(QStringLiteral("state")).toInt()
                        != kLoaded)
                        return false;
                return true;
            },
            kFileDeliveryTimeoutMs);
        QVERIFY2(delivered, delivered ? "" : explain(*m_a, *m_b));
        // The wait accepts more messages than files; this comparison turns a message delivered
        // twice into a failure.
        QCOMPARE(received.size(), paths.size());
        for (const QJsonObject &message : received) {
            const QString target = m_files.filePath(QStringLiteral("decrypted"));
            const QJsonObject record = attachmentOf(*m_b, message, target);
            const QString name = record.value(QStringLiteral("fileName")).toString();
            QVERIFY2(expected.contains(name), qPrintable(name));
            QCOMPARE(record.value(QStringLiteral("sha256")).toString(), expected.value(name));
            // The check above relies on the program's own decryption. This one gives the stored
            // encrypted file and its keys to a separate script, whose output has to be the hash of
            // A's original.
            const auto oracle
                = PythonScript::run({QStringLiteral(VORLANE_ATTACHMENT_ORACLE),
                                     record.value(QStringLiteral("encryptedPath")).toString(),
                                     record.value(QStringLiteral("aesKey")).toString(),
                                     record.value(QStringLiteral("iv")).toString(),
                                     record.value(QStringLiteral("hmacKey")).toString()});
            QVERIFY2(oracle.ok, qPrintable(oracle.error));
            QCOMPARE(QString::fromLatin1(oracle.output.trimmed()), expected.value(name));
            // The same target path serves each message, so the copy is removed before the next one
            // is decrypted.
            QFile::remove(target);
            // A name can match once: a second file of that name would fail the contains() check,
            // and a file that never came would leave its entry for the check after the loop.
            expected.remove(name);
        }
        QVERIFY(expected.isEmpty());
    }

    // A file message whose file cannot be prepared ends in "error" and lets the texts after it
    // go out.
    void failedFileDoesNotHoldTheQueue()
    {
        const int before = incomingTexts(*m_b).size();
        const QJsonObject answer = fileCommand(
            *m_a, QStringLiteral("sendFile"),
            {{QStringLiteral("to"), m_b->pkHash()},
             {QStringLiteral("path"), m_files.filePath(QStringLiteral("missing.bin"))}});
        // The missing file is no reason to refuse the command; the failure shows later, in the
        // message's state.
        QVERIFY(answer.value(QStringLiteral("ok")).toBool());
        const QJsonObject text = m_a->command({{QStringLiteral("cmd"), QStringLiteral("send")},
                                               {QStringLiteral("to"), m_b->pkHash()},
                                               {QStringLiteral("text"), QStringLiteral("after")}});
        QVERIFY(text.value(QStringLiteral("ok")).toBool());
        QVERIFY(QTest::qWaitFor([&] { return incomingTexts(*m_b).size() > before; },
                                kFileDeliveryTimeoutMs));
        // Read once, without a wait: the text was sent after the file message, and the test takes
        // its arrival to mean that the file message has already ended.
        const QJsonObject failed = attachmentOf(
            *m_a, {{QStringLiteral("messageId"), answer.value(QStringLiteral("messageId"))}});
        QCOMPARE(failed.value(QStringLiteral("state")).toInt(), kError);
        QCOMPARE(failed.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
    }

    // A fault that hits one request is got past; one that hits every request ends the
    // download in Error (the digest check included: a body whose ETag differs is never taken).
    void downloadFaults_data()
    {
        // The rules name neither path nor method, which downloadFaults() adds. The rows with count
        // -1 expect an error, the ones without a count expect the download to recover.
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<bool>("everyRequest");
        // The cut at 100000 bytes falls inside the body, as the test sends a file of 300000 random
        // bytes.
        QTest::newRow("cut mid-body")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("cut")},
                            {QStringLiteral("size"), 100000}}
            << false;
        QTest::newRow("404") << QJsonObject {{QStringLiteral("kind"), QStringLiteral("status")},
                                             {QStringLiteral("status"), 404}}
                             << false;
        QTest::newRow("500") << QJsonObject {{QStringLiteral("kind"), QStringLiteral("status")},
                                             {QStringLiteral("status"), 500},
                                             {QStringLiteral("count"), -1}}
                             << true;
        QTest::newRow("connection dropped")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("drop")},
                            {QStringLiteral("count"), -1}}
            << true;
        QTest::newRow("wrong ETag")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("bad_etag")},
                            {QStringLiteral("count"), -1}}
            << true;
        // Slow but steady: the whole file arrives, never a short one.
        QTest::newRow("trickle") << QJsonObject {{QStringLiteral("kind"),
                                                  QStringLiteral("trickle")},
                                                 {QStringLiteral("size"), 16384},
                                                 {QStringLiteral("delay_ms"), 40}}
                                 << false;
        // Held without a byte until the request layer gives the attempt up (its 30 s limit).
        QTest::newRow("never answers")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("hang")}} << false;
    }

    // A download that keeps failing ends in Error with no partial file; a reload then brings
    // the whole file.
    void downloadFaults()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(bool, everyRequest);
        const QString path = writeRandomFile(m_files.filePath(QStringLiteral("fault.bin")), 300000);
        const QString expected = sha256Of(path);
        // Limited to GET so that A's upload, a POST to the same paths, is not hit. The rule is set
        // before the file is sent because B starts its download without being asked.
        rule.insert(QStringLiteral("path"), kMediaPrefix);
        rule.insert(QStringLiteral("method"), QStringLiteral("GET"));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), rule);
        const int before = incomingFileMessages(*m_b).size();
        // Earlier tests have left downloads in B's folder, so the later check compares counts and
        // does not expect an empty folder.
        const int filesBefore = downloadFiles(m_b->run().accountFolder()).size();
        QVERIFY(fileCommand(*m_a, QStringLiteral("sendFile"),
                            {{QStringLiteral("to"), m_b->pkHash()}, {QStringLiteral("path"), path}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QJsonObject message;
        int state = -1;
        const bool ended = QTest::qWaitFor(
            [&] {
                const auto received = incomingFileMessages(*m_b);
                if (received.size() <= before)
                    return false;
                message = received.last();
                state = attachmentOf(*m_b, message).value(QStringLiteral("state")).toInt();
                // Either end state stops the wait, so a wrong outcome fails at once in the
                // comparison below and does not use up the whole timeout.
                return state == kError || state == kLoaded;
            },
            kFileDeliveryTimeoutMs);
        QVERIFY2(ended, ended ? "" : explain(*m_a, *m_b));
        QCOMPARE(state, everyRequest ? kError : kLoaded);
        const QString target = m_files.filePath(QStringLiteral("fault-decrypted"));
        if (state == kLoaded) {
            // The request layer's retry got past the fault: the file must be whole.
            QCOMPARE(attachmentOf(*m_b, message, target).value(QStringLiteral("sha256")).toString(),
                     expected);
        } else {
            const QJsonObject record = attachmentOf(*m_b, message);
            QVERIFY(record.value(QStringLiteral("encryptedPath")).toString().isEmpty());
            // The first download's Error has a reason for the interface, as a retry's has.
            QVERIFY2(record.value(QStringLiteral("errorCode")).toInt() != 0,
                     QJsonDocument(record).toJson().constData());
            QVERIFY2(downloadFiles(m_b->run().accountFolder()).size() == filesBefore,
                     "a failed download left a file behind");
        }
        // Has to come before the reload: a rule with count -1 would hit the new download as well.
        clearFaults();
        // Reload takes the attachment's id, not the message's. Rows that are already loaded skip
        // it, and the wait below then ends on its first poll.
        if (state == kError)
            QVERIFY(
                fileCommand(*m_b, QStringLiteral("reload"),
                            {{QStringLiteral("attachmentId"),
                              attachmentOf(*m_b, message).value(QStringLiteral("attachmentId"))}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return attachmentOf(*m_b, message).value(QStringLiteral("state")).toInt()
                    == kLoaded;
            },
            kFileDeliveryTimeoutMs));
        QCOMPARE(attachmentOf(*m_b, message, target).value(QStringLiteral("sha256")).toString(),
                 expected);
        QFile::remove(target);
    }

    // A sender killed during a large upload sends the message once after its restart, and the
    // receiver's file is whole.
    void killDuringUpload()
    {
        const QString path
            = writeRandomFile(m_files.filePath(QStringLiteral("killed.bin")), qint64(64) << 20);
        const QString expected = sha256Of(path);
        // The upload is held at the server so that the kill lands in it.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    QJsonObject {{QStringLiteral("kind"), QStringLiteral("delay")},
                                 {QStringLiteral("path"), kMediaPrefix},
                                 {QStringLiteral("method"), QStringLiteral("POST")},
                                 {QStringLiteral("delay_ms"), 4000}});
        const int before = incomingFileMessages(*m_b).size();
        const QJsonObject answer
            = fileCommand(*m_a, QStringLiteral("sendFile"),
                          {{QStringLiteral("to"), m_b->pkHash()}, {QStringLiteral("path"), path}});
        QVERIFY(answer.value(QStringLiteral("ok")).toBool());
        const QJsonObject sent {
            {QStringLiteral("messageId"), answer.value(QStringLiteral("messageId"))}};
        // State 1 is what both kill tests wait for as the sign that the transfer has begun.
        QVERIFY(QTest::qWaitFor(
            [&] { return attachmentOf(*m_a, sent).value(QStringLiteral("state")).toInt() == 1; },
            kFileDeliveryTimeoutMs));
        // One second lies well within the 4000 ms for which the server holds the upload, so the
        // kill comes before the upload is answered.
        QTest::qWait(1000);
        QVERIFY(m_a->run().kill());
        // Cleared before the restart, so that the second upload is not held as well.
        clearFaults();
        QVERIFY2(m_a->startAndLogIn(), qPrintable(m_a->run().log().right(3000)));
        QList<QJsonObject> received;
        const bool delivered = QTest::qWaitFor(
            [&] {
                received = incomingFileMessages(*m_b).mid(before);
                // The list is checked first because first() must not be called on an empty one.
                return !received.isEmpty()
                    && attachmentOf(*m_b, received.first()).value(QStringLiteral("state")).toInt()
                    == kLoaded;
            },
            kFileDeliveryTimeoutMs);
        QVERIFY2(delivered, delivered ? "" : explain(*m_a, *m_b));
        // Later copies of the message would have arrived by now with the first.
        QTest::qWait(2000);
        // Exactly one message has to be new: none would mean that the kill lost it, two that the
        // restart sent it again.
        QCOMPARE(incomingFileMessages(*m_b).mid(before).size(), 1);
        const QString target = m_files.filePath(QStringLiteral("killed-decrypted"));
        QCOMPARE(
            attachmentOf(*m_b, received.first(), target).value(QStringLiteral("sha256")).toString(),
            expected);
        QFile::remove(target);
    }

    // A receiver killed while it downloads continues its partial file after its restart: the
    // request asks for the rest with a range, and the file is whole.
    void killDuringDownload()
    {
        // In pieces of 65536 bytes, 8 MiB makes 128, and at 100 ms for each the download takes
        // about 13 s, which leaves time to see it begin and to kill B.
        const QString path
            = writeRandomFile(m_files.filePath(QStringLiteral("downloaded.bin")), qint64(8) << 20);
        const QString expected = sha256Of(path);
        // The first download trickles, so that the kill lands in it.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    QJsonObject {{QStringLiteral("kind"), QStringLiteral("trickle")},
                                 {QStringLiteral("path"), kMediaPrefix},
                                 {QStringLiteral("method"), QStringLiteral("GET")},
                                 {QStringLiteral("size"), 65536},
                                 {QStringLiteral("delay_ms"), 100}});
        const int before = incomingFileMessages(*m_b).size();
        QVERIFY(fileCommand(*m_a, QStringLiteral("sendFile"),
                            {{QStringLiteral("to"), m_b->pkHash()}, {QStringLiteral("path"), path}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QJsonObject message;
        qint64 loadedAtKill = 0;
        const bool downloading = QTest::qWaitFor(
            [&] {
                const auto received = incomingFileMessages(*m_b);
                if (received.size() <= before)
                    return false;
                message = received.last();
                const QJsonObject record = attachmentOf(*m_b, message);
                // The answer carries this number as a string, so it is parsed; a missing or empty
                // value gives 0 and the wait goes on.
                loadedAtKill = record.value(QStringLiteral("bytesLoaded")).toString().toLongLong();
                // Some bytes must have been loaded before the kill, or there would be no partial
                // file to continue.
                return record.value(QStringLiteral("state")).toInt() == 1 && loadedAtKill > 0;
            },
            kFileDeliveryTimeoutMs);
        QVERIFY2(downloading, downloading ? "" : explain(*m_a, *m_b));
        // Asked for before the kill, while B can still answer; the uuid forms the request path
        // looked up at the end.
        const QString uuid = attachmentOf(*m_b, message).value(QStringLiteral("uuid")).toString();
        QVERIFY(m_b->run().kill());
        clearFaults();
        QVERIFY2(m_b->startAndLogIn(), qPrintable(m_b->run().log().right(3000)));
        const bool loaded = QTest::qWaitFor(
            [&] {
                // The message read before the kill still serves after the restart, since it is
                // looked up by its messageId.
                return attachmentOf(*m_b, message).value(QStringLiteral("state")).toInt()
                    == kLoaded;
            },
            kFileDeliveryTimeoutMs);
        QVERIFY2(loaded, loaded ? "" : explain(*m_a, *m_b));
        const QString target = m_files.filePath(QStringLiteral("downloaded-decrypted"));
        QCOMPARE(attachmentOf(*m_b, message, target).value(QStringLiteral("sha256")).toString(),
                 expected);
        QFile::remove(target);

        // After the kill the download went on from the partial file, not from the start.
        const QJsonArray downloads
            = controlCall(m_servers.serverUrl(), "GET",
                          QStringLiteral("/requests?method=GET&path=%1")
                              .arg(QStringLiteral("/api/v3/media/attachments/") + uuid))
                  .object()
                  .value(QStringLiteral("requests"))
                  .toArray();
        // One request from before the kill and at least one from after it; the last is taken as
        // the one that resumed.
        QVERIFY(downloads.size() >= 2);
        // Stays -1 if the last request has no Range header, which fails the check below just as a
        // range starting at 0 does.
        qint64 resumedFrom = -1;
        const QJsonObject headers
            = downloads.last().toObject().value(QStringLiteral("headers")).toObject();
        // HTTP header names ignore case, so the keys are compared one by one. From
        // "bytes=1048576-" the first section() leaves "1048576-" and the second "1048576".
        for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
            if (it.key().compare(QLatin1String("Range"), Qt::CaseInsensitive) == 0)
                resumedFrom = it.value()
                                  .toString()
                                  .section(QLatin1Char('='), 1)
                                  .section(QLatin1Char('-'), 0, 0)
                                  .toLongLong();
        QVERIFY2(resumedFrom > 0, QJsonDocument(headers).toJson().constData());
        // 206 is Partial Content: the server sent the requested range. A 200 would mean the whole
        // file was sent again in spite of the header.
        QCOMPARE(downloads.last().toObject().value(QStringLiteral("status")).toInt(), 206);
    }

    void cleanupTestCase()
    {
        // Qt Test runs this even when initTestCase() failed, and the pointers are still null if
        // that happened before the programs were made.
        if (m_a)
            QVERIFY(m_a->run().stop());
        if (m_b)
            QVERIFY(m_b->run().stop());
    }

private:
    void clearFaults() { controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults")); }

    // Members are destroyed in reverse order, so both programs go before the folder with the test
    // files and the servers they talk to.
    EventServers m_servers;
    QTemporaryDir m_files;
    std::unique_ptr<ProgramInstance> m_a;
    std::unique_ptr<ProgramInstance> m_b;
};

VORLANE_TEST_MAIN(FileRoadTest)
#include "FileRoadTest.moc"
