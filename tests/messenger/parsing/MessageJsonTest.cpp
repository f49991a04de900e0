// The message request JSON as composed, against fixtures written by hand from the format (key
// order carries no meaning, every value's JSON type and text does), and read back.

#include "crypto/packet/MessagePacket.h"
#include "messenger/parsing/AttacmentParser.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/MessageRequest.h"
#include "messenger/parsing/MessageRequestJson.h"
#include "messenger/parsing/MessageTime.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
namespace Json = vorlane::MessageRequestJson;

namespace {

// The last millisecond of a leap day, 1709251199999: a slip in the leap-year rule or in rounding
// would move it into another day. It is built in UTC so that the value does not depend on the time
// zone of the machine.
const qint64 jsonSendTime
    = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch();

// A name that the fixture file lacks, or a file that cannot be parsed, gives an empty object, so
// the comparison with a composed, non-empty object fails instead of passing unnoticed.
QJsonObject messageFixture(const QString &name)
{
    const QByteArray fixtures = readFile(
        QStringLiteral(VORLANE_TESTS_DIR "/messenger/parsing/fixtures/composed_requests.json"));
    return QJsonDocument::fromJson(fixtures).object().value(name).toObject();
}

// Both ids and the time hold the same instant. Everything else stays at its default, so each row
// adds just the fields it is about, and an empty text makes a message without a body of its own.
Proto::Message textMessage(const QString &text)
{
    Proto::Message m;
    m.setMessageId(jsonSendTime);
    m.setRemoteMessageId(jsonSendTime);
    m.setTime(jsonSendTime);
    m.setText(text);
    return m;
}

// The id is one less than the message's, so the two cannot be taken for each other. No kind is
// chosen here: the caller does that by filling the image, video, voice, contact or document part.
Proto::Attachment namedAttachment(const QString &fileName)
{
    Proto::Attachment a;
    a.setAttachmentId(jsonSendTime - 1);
    a.setUuid(u"file-uuid"_s);
    a.setFileName(fileName);
    a.setSize(123456);
    a.setAesKey(u"KEY"_s);
    a.setIv(u"IV"_s);
    a.setHmacKey(u"HMAC"_s);
    return a;
}

} // namespace

// Qt Test runs each slot whose name ends in _data first and then calls its partner once for every
// row. In requests and documents the row's name is also the key of its fixture, so renaming such a
// row means renaming the fixture too; in the other tables it is just a label.
class MessageJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void documents_data();
    void documents();
    void receivedNameLosesDirectionControls();
    void packedMessage();
    void nothingToSend();
    void times_data();
    void times();
    void refusedTimes_data();
    void refusedTimes();
    void readDefaults();
    void expirationIntervals_data();
    void expirationIntervals();
};

void MessageJsonTest::requests_data()
{
    QTest::addColumn<Proto::Message>("record");
    QTest::newRow("text") << textMessage(u"hello kestrel.com"_s);
    Proto::Message reply = textMessage(u"yes"_s);
    reply.setReplyMessageId(1709251100000);
    reply.setSilent(true);
    reply.setSystemType(1);
    // The row keeps its own copy of the record, which is why the forward record below can be
    // changed and added a second time.
    QTest::newRow("reply, silent, system type") << reply;
    Proto::Message forward = textMessage(u"fwd"_s);
    forward.setForwardMessageId(77);
    forward.setForwardFingerprint(u"fromHash"_s);
    forward.setForwardOriginalFingerprint(u"authorHash"_s);
    forward.setForwardOriginalChatUuid(u"{chat}"_s);
    forward.setForwardOriginalMessageId(66);
    forward.setForwardOriginalDate(1002);
    QTest::newRow("forward") << forward;
    // Only the author's fingerprint is cleared. The original chat, message id and date stay set in
    // the record, so the row shows what is composed when those are known but the author is not.
    forward.setForwardOriginalFingerprint(QString());
    QTest::newRow("forward of an unknown author") << forward;
}

void MessageJsonTest::requests()
{
    QFETCH(Proto::Message, record);
    const QJsonObject composed = Json::messageRequest(record);
    QCOMPARE(composed, messageFixture(QString::fromLatin1(QTest::currentDataTag())));

    // Read back as a receiver reads it.
    const vorlane::MessageRequest read = vorlane::MessageRequest::read(composed.toVariantMap());
    QCOMPARE(read.messageId, record.messageId());
    QCOMPARE(read.body, record.text());
    QCOMPARE(read.sendTime, std::optional<qint64>(record.time()));
    QCOMPARE(read.replyMessageId, record.replyMessageId());
    // No row sets an interval, and the reader's answer for a missing one is -1, not 0, which would
    // be a real interval.
    QCOMPARE(read.expirationInterval, -1);
    QCOMPARE(read.silent, record.silent());
    QCOMPARE(read.systemType, record.systemType());
    // A forward is recognised by its message id: 77 in the two forward rows, and 0, the unset
    // value, in the others.
    QCOMPARE(read.forward.has_value(), record.forwardMessageId() != 0);
    if (read.forward) {
        QCOMPARE(read.forward->messageId, record.forwardMessageId());
        QCOMPARE(read.forward->fingerprint, record.forwardFingerprint());
        QCOMPARE(read.forward->originalFingerprint, record.forwardOriginalFingerprint());
        // The chat, id and date of the original are compared only when the author is known. For
        // the unknown author the record still holds 66 and 1002, so the comparison is left to the
        // fixture above.
        if (!record.forwardOriginalFingerprint().isEmpty()) {
            QCOMPARE(read.forward->originalChatUuid, record.forwardOriginalChatUuid());
            QCOMPARE(read.forward->originalMessageId, record.forwardOriginalMessageId());
            QCOMPARE(read.forward->originalDate, record.forwardOriginalDate());
        }
    }
    QVERIFY(!read.documents);
    // The system type decides the kind: 1 makes the message a screenshot although it also has a
    // text.
    QCOMPARE(vorlane::MessageParser::messageType(composed.toVariantMap()),
             record.systemType() == 1 ? u"screenshot"_s : u"text"_s);
}

void MessageJsonTest::documents_data()
{
    QTest::addColumn<Proto::Attachment>("record");
    QTest::addColumn<QString>("kind");
    // Filling a part through its mut accessor also selects the attachment's kind, which
    // documentEntry has to work out from the record, as it is given nothing else.
    Proto::Attachment image = namedAttachment(u"p.jpg"_s);
    image.mutImage().setWidth(1920);
    image.mutImage().setHeight(1080);
    QTest::newRow("image") << image << u"image"_s;
    Proto::Attachment video = namedAttachment(u"v.mp4"_s);
    video.mutVideo().setWidth(640);
    video.mutVideo().setHeight(360);
    video.mutVideo().setIsVideoMessage(true);
    video.mutVideo().setDuration(42);
    QTest::newRow("video") << video << u"video"_s;
    Proto::Attachment voice = namedAttachment(u"n.m4a"_s);
    voice.mutVoice().setDuration(9);
    QTest::newRow("voice") << voice << u"voice"_s;
    Proto::Attachment contact = namedAttachment(u"ann.contact"_s);
    contact.mutContact().setContactName(u"Ann"_s);
    QTest::newRow("contact") << contact << u"contact"_s;
    Proto::Attachment document = namedAttachment(u"r.pdf"_s);
    document.mutDocument().setFileName(u"r.pdf"_s);
    QTest::newRow("document") << document << u"document"_s;
}

void MessageJsonTest::documents()
{
    QFETCH(Proto::Attachment, record);
    QFETCH(QString, kind);
    const QJsonObject entry = Json::documentEntry(record);
    QCOMPARE(entry, messageFixture(QString::fromLatin1(QTest::currentDataTag())));

    // Read back: the kind, and the entry's values in the receiver's record.
    const QVariantMap request {{u"documents"_s, QVariantList {entry.toVariantMap()}}};
    QCOMPARE(vorlane::MessageParser::messageType(request), kind);
    // The receiver builds its record from the entry and the kind, as messageType has just found it
    // for the same entry.
    const auto read
        = vorlane::AttacmentParser::makeAttachment(entry.toVariantMap(), kind, 1, 2, 3, {});
    // The sender's own attachment id arrives as the receiver's remote id.
    QCOMPARE(read->remoteAttachmentId(), record.attachmentId());
    QCOMPARE(read->uuid(), record.uuid());
    QCOMPARE(read->fileName(), record.fileName());
    QCOMPARE(read->size(), record.size());
    QCOMPARE(read->aesKey(), record.aesKey());
    QCOMPARE(read->iv(), record.iv());
    QCOMPARE(read->hmacKey(), record.hmacKey());
    // Shows that the same kind was selected again. The comparisons after it have something to tell
    // only in the row whose kind sets the field; in the others both sides are unset.
    QCOMPARE(read->attachField(), record.attachField());
    QCOMPARE(read->image().width(), record.image().width());
    QCOMPARE(read->video().duration(), record.video().duration());
    QCOMPARE(read->voice().duration(), record.voice().duration());
    QCOMPARE(read->contact().contactName(), record.contact().contactName());
}

// A peer's file name that U+202E and U+2066 would show as "codexe.pdf" is taken in without them.
void MessageJsonTest::receivedNameLosesDirectionControls()
{
    // Twelve characters, two of them controls. Without these the letters keep their stored order,
    // so the name shows its true ending, ".exe".
    const QString sent = u"cod"_s + QChar(0x202e) + u"fdp"_s + QChar(0x2066) + u".exe"_s;
    const QVariantMap entry {{u"filename"_s, sent}, {u"filesize"_s, 5}};
    const auto read = vorlane::AttacmentParser::makeAttachment(entry, u"document"_s, 1, 2, 3, {});
    QCOMPARE(read->fileName(), u"codfdp.exe"_s);
    // The name is kept in two places, the record and its document part, and both must be cleaned.
    QCOMPARE(read->document().fileName(), u"codfdp.exe"_s);
}

void MessageJsonTest::packedMessage()
{
    Proto::Attachment image = namedAttachment(u"p.jpg"_s);
    image.mutImage().setWidth(1920);
    // The text is empty, but the image alone is enough to make a message; nothingToSend covers the
    // case with neither. The 7 must come back as the request id.
    const QByteArray packed
        = Json::packMessage(textMessage(QString()), &image, QByteArray("preview bytes"), 7);
    const MessagePacket packet(packed);
    QVERIFY(packet.isValid());
    QCOMPARE(packet.chunks(), QList<QByteArray> {QByteArray("preview bytes")});
    const QJsonObject root = packet.document().object();
    QCOMPARE(root.value(u"requestId"_s), QJsonValue(7));
    const QJsonObject request = root.value(u"request"_s).toObject();
    QCOMPARE(request.value(u"documents"_s).toArray(), QJsonArray {Json::documentEntry(image)});
    // The body is present as an empty string: a missing key would read as undefined and not
    // compare equal.
    QCOMPARE(request.value(u"body"_s), QJsonValue(QString()));

    // Other kinds carry no chunk; a message without attachment no "documents".
    Proto::Attachment document = namedAttachment(u"r.pdf"_s);
    // The preview bytes "x" are passed in but must be left out, because the attachment is a
    // document and not an image.
    QVERIFY(MessagePacket(Json::packMessage(textMessage(QString()), &document, "x", 0))
                .chunks()
                .isEmpty());
    const MessagePacket text(Json::packMessage(textMessage(u"hi"_s), nullptr, {}, 0));
    // Optional parts are left out altogether when unset, not written as null or 0.
    QVERIFY(!text.document().object().value(u"request"_s).toObject().contains(u"documents"_s));
    QVERIFY(!text.document().object().value(u"request"_s).toObject().contains(u"forwardEntity"_s));
    QVERIFY(!text.document().object().value(u"request"_s).toObject().contains(u"systemType"_s));
}

void MessageJsonTest::nothingToSend()
{
    // The capture must exist before the call, or the warning would be missed. Nothing to send
    // gives empty bytes and exactly one warning.
    LogCapture log;
    QCOMPARE(Json::packMessage(textMessage(QString()), nullptr, {}, 0), QByteArray());
    QCOMPARE(log.messages(QtWarningMsg, u"messagerequestjson"_s).size(), 1);
}

void MessageJsonTest::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("msecs");
    QTest::newRow("leap day") << u"2024-02-29 23:59:59.999"_s << jsonSendTime;
    // The value 0 is a valid time, so parse has to tell it from a failure, which it does by
    // returning an optional.
    QTest::newRow("epoch") << u"1970-01-01 00:00:00.000"_s << qint64(0);
    // A 12-hour clock would write 01 for the hour; the 05, 09 and 007 check that the fields are
    // padded with zeros.
    QTest::newRow("afternoon, 24-hour clock")
        << u"2023-07-01 13:05:09.007"_s << qint64(1688216709007);
}

void MessageJsonTest::times()
{
    QFETCH(QString, text);
    QFETCH(qint64, msecs);
    // Each row goes both ways, so format and parse must agree on the text as well as on the value.
    QCOMPARE(vorlane::MessageTime::format(msecs), text);
    QCOMPARE(vorlane::MessageTime::parse(text), std::optional<qint64>(msecs));
}

void MessageJsonTest::refusedTimes_data()
{
    QTest::addColumn<QString>("text");
    // 2023 is no leap year, so the day has to be checked against the month and the year, not just
    // against 31.
    QTest::newRow("no leap day") << u"2023-02-29 10:00:00.000"_s;
    QTest::newRow("month 13") << u"2024-13-01 10:00:00.000"_s;
    QTest::newRow("month 0") << u"2024-00-10 10:00:00.000"_s;
    QTest::newRow("day 0") << u"2024-01-00 10:00:00.000"_s;
    QTest::newRow("year 0") << u"0000-01-01 10:00:00.000"_s;
    QTest::newRow("hour 24") << u"2024-01-01 24:00:00.000"_s;
    QTest::newRow("minute 60") << u"2024-01-01 10:60:00.000"_s;
    QTest::newRow("second 60") << u"2024-01-01 10:00:60.000"_s;
    QTest::newRow("no milliseconds") << u"2024-01-01 10:00:00"_s;
    QTest::newRow("letter for a digit") << u"2024-01-0a 10:00:00.000"_s;
    // The field has its three characters, and a plain number conversion would take "-12", so each
    // character must be a digit.
    QTest::newRow("sign for a digit") << u"2024-01-01 10:00:00.-12"_s;
    // Same length as a valid time: only the separator is wrong.
    QTest::newRow("ISO separator") << u"2024-01-01T10:00:00.000"_s;
    QTest::newRow("two spaces") << u"2024-01-01  10:00:00.000"_s;
    QTest::newRow("empty") << QString();
}

void MessageJsonTest::refusedTimes()
{
    QFETCH(QString, text);
    // A refused text gives no value at all. A 0 would pass for the epoch, which is a valid time.
    QCOMPARE(vorlane::MessageTime::parse(text), std::nullopt);
}

void MessageJsonTest::readDefaults()
{
    // An empty request still reads without failing: numbers fall back to 0, the interval to -1,
    // and the optional parts stay empty.
    const vorlane::MessageRequest empty = vorlane::MessageRequest::read({});
    QCOMPARE(empty.expirationInterval, -1);
    QCOMPARE(empty.systemType, 0);
    QCOMPARE(empty.messageId, 0);
    QVERIFY(!empty.sendTime && !empty.forward && !empty.documents);
    // Numbers and decimal strings read alike.
    const auto numbers = vorlane::MessageRequest::read({{u"messageid"_s, 1709251199999LL},
                                                        {u"replymessageid"_s, u"12"_s},
                                                        {u"expirationInterval"_s, u"30"_s},
                                                        {u"systemType"_s, 6.0}});
    // The three notations in the request, a whole number, decimal text and the floating-point 6.0,
    // all end as integers.
    QCOMPARE(numbers.messageId, 1709251199999);
    QCOMPARE(numbers.replyMessageId, 12);
    QCOMPARE(numbers.expirationInterval, 30);
    QCOMPARE(numbers.systemType, 6);
}

// Only a number of seconds is an interval: whatever else a peer writes never expires at once,
// and a large one is not cut to 32 bits.
void MessageJsonTest::expirationIntervals_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("interval");
    QTest::newRow("number") << QJsonValue(30) << qint64(30);
    QTest::newRow("decimal text") << QJsonValue(u"45"_s) << qint64(45);
    // Zero is kept as an interval of its own, so input that cannot be read must become -1 and not
    // 0.
    QTest::newRow("zero") << QJsonValue(0) << qint64(0);
    // Cut to 32 bits, 2^33 would become 0, as would the 2^32 of the next row, and the message
    // would expire at once.
    QTest::newRow("past 32 bits") << QJsonValue(qint64(1) << 33) << (qint64(1) << 33);
    QTest::newRow("text past 32 bits") << QJsonValue(u"4294967296"_s) << qint64(4294967296);
    QTest::newRow("never") << QJsonValue(-1) << qint64(-1);
    // Every negative number is brought to the single value -1.
    QTest::newRow("other negative") << QJsonValue(-30) << qint64(-1);
    // A plain QVariant conversion gives 0 for null, for a word and for empty text, so the type and
    // the success of the conversion have to be checked.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(-1);
    QTest::newRow("word") << QJsonValue(u"soon"_s) << qint64(-1);
    QTest::newRow("empty text") << QJsonValue(u""_s) << qint64(-1);
    // A boolean converts to 1 and would pass for one second. The list is refused too, although it
    // holds a valid number.
    QTest::newRow("true") << QJsonValue(true) << qint64(-1);
    QTest::newRow("list") << QJsonValue(QJsonArray {30}) << qint64(-1);
    // Far outside the range of qint64, so it must be refused before it is converted.
    QTest::newRow("beyond any time") << QJsonValue(1e300) << qint64(-1);
}

void MessageJsonTest::expirationIntervals()
{
    QFETCH(QJsonValue, value);
    QFETCH(qint64, interval);
    // The value passes through a JSON object and its variant map, so the reader gets the variant
    // types that Qt makes of JSON, not the ones written in the table.
    const QJsonObject request {{u"expirationInterval"_s, value}};
    QCOMPARE(vorlane::MessageRequest::read(request.toVariantMap()).expirationInterval, interval);
}

VORLANE_TEST_MAIN(MessageJsonTest)
#include "MessageJsonTest.moc"
