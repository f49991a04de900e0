// The incoming message parser on items sealed by message_items.py (python3-cryptography, the
// packet layout written apart from the client), with the stored rows read back.

#include "ParserFixture.h"

#include "messenger/parsing/AttacmentParser.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/TextLimit.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/QProtobufPersistObject.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using vorlane::GetMessageResponse;

namespace {

// This is the time a request carries when textRequest is called with no time of its own:
// textMessage passes none and expects this value. It is the last millisecond of a leap day, so a
// parser that drops the milliseconds, shifts the zone or mishandles 29 February gives another
// number. Expected expiries in these tests are counted from it.
const qint64 sendTime
    = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch();

// The picture is drawn in memory and encoded as PNG through a QBuffer that writes into the byte
// array. The bytes are returned as hex because chunks go to the sealing helper inside a
// QJsonArray, which cannot hold raw bytes.
QString pngHex(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

// The object is taken by value, so the caller's request stays as it was. A key present in both
// ends up with the value from more, since QJsonObject::insert replaces an existing one.
QJsonObject withKeys(QJsonObject object, const QJsonObject &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// The ids, size and key strings are fixed: documents() compares them with the stored row and
// logsHoldNoContent() looks for two of them in the log. Two entries in one request therefore share
// the document id 4242 and differ by file name alone. Numbers are written as strings here;
// individual rows add numeric ones through meta.
QJsonObject document(const QString &fileName, const QJsonObject &meta = {})
{
    QJsonObject entry {{u"documentid"_s, u"4242"_s},  {u"documentuuid"_s, u"uuid-1"_s},
                       {u"filename"_s, fileName},     {u"filesize"_s, u"2048"_s},
                       {u"aes_key"_s, u"a2V5"_s},     {u"iv"_s, u"aXY="_s},
                       {u"hmac_key"_s, u"aG1hYw=="_s}};
    // An empty meta is left out instead of being written as an empty object, so a plain
    // document(name) tests an entry without the key.
    if (!meta.isEmpty())
        entry.insert(u"meta"_s, meta);
    return entry;
}

// One fetched item of a group test: who it is from ("own", "sync" or "peer"), the key it is
// sealed with, whether it is an own copy, its group, and what parseMessage gives: 1 for a
// message stored, 0 for nothing stored, -1 for a group not stored yet.
struct GroupStep
{
    QString from;
    QString key;
    bool outgoing;
    QString group;
    int result;
};

// Builds a row as it lies in the marker table, so that a test can start from a marker without
// parsing the item that would leave it. For "delete" the remote id names the message to drop; for
// "clear" the remote id is 0 and the time is the point up to which the chat was cleared. A group
// id puts the marker in that group's chat, an empty one in the direct chat with the sender.
Proto::SignalMessage marker(const QString &status, qint64 remoteId, const QString &sender,
                            qint64 time, const QString &group = {})
{
    // The counter lives as long as the process, so two markers stored in one test get different
    // row ids even when the rest of their fields agree, as with the paired removal markers.
    static qint64 id = 1;
    Proto::SignalMessage row;
    row.setMessageId(id++);
    row.setRemoteMessageId(remoteId);
    row.setSenderPkHash(sender);
    row.setGroupUuid(group);
    row.setTime(time);
    row.setStatus(status);
    row.setEditText(u"edited by marker"_s);
    row.setIncoming(true);
    return row;
}

} // namespace

// Lets a QList of GroupStep be a test data column and be read back by QFETCH. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace that holds the
// struct.
Q_DECLARE_METATYPE(QList<GroupStep>)

class MessageParserTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test
    // itself: it fills the table for the slot it is named after, which then runs once per row.
    // Each run below builds its own ParserFixture, so rows share no database.
    void textMessage();
    void replyForwardAndExpiry();
    void documents_data();
    void documents();
    void ownOutgoingCopy();
    void groupItems();
    void groupOwnCopies_data();
    void groupOwnCopies();
    void pendingEditThenMessage();
    void editOfStoredMessage();
    void editsApplyInTheOrderMade_data();
    void editsApplyInTheOrderMade();
    void pendingRemoval_data();
    void pendingRemoval();
    void clearing_data();
    void clearing();
    void duplicatesAndCollidingIds();
    void redeliveryTakesNoIds_data();
    void redeliveryTakesNoIds();
    void localIds_data();
    void localIds();
    void lastSeenHeldForBatch();
    void markersInBatch();
    void knownSenderAskedOncePerBatch();
    void refusedMessageLeavesNoRecord_data();
    void refusedMessageLeavesNoRecord();
    void droppedDocuments_data();
    void droppedDocuments();
    void sendTimeFallback_data();
    void sendTimeFallback();
    void badItems_data();
    void badItems();
    void logsHoldNoContent();
    void longTexts_data();
    void longTexts();
    void longEdits();
    void messageType_data();
    void messageType();
};

void MessageParserTest::textMessage()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    const auto item = f.sealedItem(textRequest(
        1700000000123, u"see kestrel.com, or heron.con and [the site](https://example.org/a)."_s));
    const qint64 id = f.parser->parseMessage(item, false);
    QVERIFY(id > 0);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), 1);
    const Proto::Message &m = messages.first();
    QCOMPARE(m.messageId(), id);
    QCOMPARE(m.remoteMessageId(), 1700000000123);
    QCOMPARE(m.time(), sendTime);
    // -1 stands for "never edited" here and, further down, for "never expires"; 0 as the
    // attachment id means the message has no attachment.
    QCOMPARE(m.editTime(), -1);
    QCOMPARE(m.status(), u"persisted"_s);
    QVERIFY(m.incoming());
    // The peer's hash arrived in standard Base64 and is stored in the one URL-safe form.
    QCOMPARE(m.senderPkHash(), ParserFixture::stored(f.hashes().peer));
    // A 32-byte hash takes 44 characters in padded Base64. The missing '+' tells the URL-safe
    // alphabet from the standard one.
    QVERIFY(m.senderPkHash().size() == 44 && !m.senderPkHash().contains(u'+'));
    QCOMPARE(m.receiverPkHash(), ParserFixture::stored(f.hashes().own));
    QCOMPARE(m.messageType(), u"text"_s);
    QCOMPARE(m.links(), u"kestrel.com, [the site](https://example.org/a)."_s);
    QCOMPARE(m.expiration(), -1);
    QCOMPARE(m.attachmentId(), 0);
    QCOMPARE(f.contacts.added, QStringList {m.senderPkHash()});
    QCOMPARE(f.contacts.unread, QList<int> {1});
    QCOMPARE(f.contacts.lastSeen.value(m.senderPkHash()), sendTime);
    QVERIFY(f.attachments().isEmpty());

    // A known sender is not added again; two messages in one millisecond get ids one apart.
    const qint64 next = f.parser->parseMessage(f.sealedItem(textRequest(7, u"again"_s)), false);
    // This holds because the fixture's clock does not move between the two calls: the allocator
    // has given the current millisecond away and counts up by one. The remote ids, 1700000000123
    // and 7, have no part in the local id.
    QCOMPARE(next, id + 1);
    QCOMPARE(f.contacts.added.size(), 1);
}

void MessageParserTest::replyForwardAndExpiry()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject request = textRequest(55, u"forwarded"_s);
    request.insert(u"replymessageid"_s, 17); // a peer writing numbers is read the same
    // The interval is in seconds and stored expiries are absolute milliseconds, so "60" gives
    // sendTime + 60000.
    request.insert(u"expirationInterval"_s, u"60"_s);
    request.insert(u"silent"_s, true);
    request.insert(u"forwardEntity"_s,
                   QJsonObject {{u"messageId"_s, u"91"_s},
                                {u"fingerprint"_s, u"fwd"_s},
                                {u"originalFingerprint"_s, u"orig"_s},
                                {u"originalChatUdid"_s, u"{chat}"_s},
                                {u"originalMessageId"_s, u"92"_s},
                                {u"originalDate"_s, u"2024-02-29 23:59:59.999"_s}});
    QVERIFY(f.parser->parseMessage(f.sealedItem(request), false) > 0);
    const Proto::Message m = f.messages().value(0);
    QCOMPARE(m.replyMessageId(), 17);
    QCOMPARE(m.expiration(), sendTime + 60000);
    // An interval no time can reach never expires; one past 32 bits is kept whole.
    QJsonObject far = textRequest(56, u"far"_s);
    // This is the largest count of seconds whose milliseconds still fit in 64 bits: times 1000 it
    // is 9223372036854775000, just 807 short of the maximum. The multiplication passes and adding
    // the send time, about 1.7e12, would overflow. A check on the product alone would therefore
    // let a wrapped expiry through.
    far.insert(u"expirationInterval"_s, u"9223372036854775"_s);
    QJsonObject wide = textRequest(57, u"wide"_s);
    // 2^32 seconds read into 32 bits would become 0. Kept whole, it adds 4294967296000
    // milliseconds to the send time.
    wide.insert(u"expirationInterval"_s, qint64(1) << 32);
    QVERIFY(f.parser->parseMessage(f.sealedItem(far), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(wide), false) > 0);
    // The rows are looked up by remote id so that the check does not lean on the order they are
    // read back in. A row that was not stored would give the default 0, which matches neither
    // expected value.
    QMap<qint64, qint64> expiries;
    for (const Proto::Message &stored : f.messages())
        expiries.insert(stored.remoteMessageId(), stored.expiration());
    QCOMPARE(expiries.value(56), -1);
    QCOMPARE(expiries.value(57), sendTime + (qint64(1) << 32) * 1000);
    // m was read before the two later messages were parsed, so from here on the checks are again
    // about the forwarded message 55.
    QVERIFY(m.silent());
    QCOMPARE(m.forwardMessageId(), 91);
    QCOMPARE(m.forwardFingerprint(), u"fwd"_s);
    QCOMPARE(m.forwardOriginalFingerprint(), u"orig"_s);
    QCOMPARE(m.forwardOriginalChatUuid(), u"{chat}"_s);
    QCOMPARE(m.forwardOriginalMessageId(), 92);
    // The original date is written in the same text format as a send time and stored as
    // milliseconds, so the two compare equal.
    QCOMPARE(m.forwardOriginalDate(), sendTime);
}

// Each row gives the document entries and the packet's chunks, then the stored message type, the
// kind of sub-record in the attachment and its measures. The preview value in meta is an index
// into the chunks. A size of QSize(0, 0) means an image whose meta named no measures; QSize()
// stands where the kind has none to compare.
void MessageParserTest::documents_data()
{
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<QJsonArray>("chunks");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("kind"); // Proto::Attachment::AttachFields
    QTest::addColumn<QSize>("size"); // width and height of an image or video
    QTest::addColumn<int>("duration");
    QTest::addColumn<QSize>("preview"); // of the stored JPEG; empty for none

    using K = Proto::Attachment::AttachFields;
    const QJsonArray png {pngHex(1920, 1080)};
    // The width is a number and the height a string, and both have to be read. The preview is
    // scaled to a width of 96 with its proportions kept: 1920 x 1080 divided by 20 gives 96 x 54.
    QTest::newRow("image with preview")
        << QJsonArray {document(u"holiday.jpg"_s,
                                {{u"width"_s, 1920}, {u"height"_s, u"1080"_s}, {u"preview"_s, 0}})}
        << png << u"image"_s << int(K::Image) << QSize(1920, 1080) << 0 << QSize(96, 54);
    // 50 x 40 is scaled up to the same width: 40 * 96 / 50 is 76.8, and the fraction is dropped,
    // giving 76.
    QTest::newRow("small preview is enlarged")
        << QJsonArray {document(u"a.png"_s, {{u"preview"_s, 0}})} << QJsonArray {pngHex(50, 40)}
        << u"image"_s << int(K::Image) << QSize(0, 0) << 0 << QSize(96, 76);
    QTest::newRow("video") << QJsonArray {document(u"clip.mp4"_s,
                                                   {{u"width"_s, 640},
                                                    {u"height"_s, 480},
                                                    {u"isVideoMessage"_s, true},
                                                    {u"duration"_s, 12},
                                                    {u"preview"_s, 0}})}
                           << png << u"video"_s << int(K::Video) << QSize(640, 480) << 12
                           << QSize(96, 54);
    QTest::newRow("voice") << QJsonArray {document(u"note.m4a"_s,
                                                   {{u"duration"_s, 7}, {u"voice"_s, true}})}
                           << QJsonArray() << u"voice"_s << int(K::Voice) << QSize() << 7
                           << QSize();
    // The entry names chunk 0 but the packet has no chunks. The name in meta makes it a contact
    // all the same, and the index leads to no preview.
    QTest::newRow("contact") << QJsonArray {document(
        u"ann.contact"_s, {{u"name"_s, u"Ann"_s}, {u"org"_s, u"o"_s}, {u"preview"_s, 0}})}
                             << QJsonArray() << u"contact"_s << int(K::Contact) << QSize() << 0
                             << QSize();
    QTest::newRow("document") << QJsonArray {document(u"report.pdf"_s)} << QJsonArray()
                              << u"document"_s << int(K::Document) << QSize() << 0 << QSize();
    QTest::newRow("location") << QJsonArray {document(u"here.location"_s)} << QJsonArray()
                              << u"location"_s << int(K::Location) << QSize() << 0 << QSize();
    // The artist in meta makes this audio. The message type says so, while the attachment row
    // holds just the common fields and no sub-record is set.
    QTest::newRow("audio has no sub-record")
        << QJsonArray {document(u"song.mp3"_s, {{u"artist"_s, u"x"_s}})} << QJsonArray()
        << u"audio"_s << int(K::UninitializedField) << QSize() << 0 << QSize();
    // Index 3 points past the single chunk. The attachment is still stored as an image with its
    // measures, with the preview left empty, so a bad index does not cost the user the message.
    QTest::newRow("preview names no chunk")
        << QJsonArray {document(u"b.jpg"_s, {{u"width"_s, 5}, {u"height"_s, 6}, {u"preview"_s, 3}})}
        << png << u"image"_s << int(K::Image) << QSize(5, 6) << 0 << QSize();
    // The presence of the preview key decides that this is an image; its value of -1 is then no
    // usable index and no preview is stored.
    QTest::newRow("preview negative")
        << QJsonArray {document(u"b.jpg"_s, {{u"preview"_s, -1}})} << png << u"image"_s
        << int(K::Image) << QSize(0, 0) << 0 << QSize();
    // One message has one attachment row. With two entries, documents() expects a single row,
    // under the same id and with the file name of the last entry.
    QTest::newRow("two entries: the second replaces the first")
        << QJsonArray {document(u"first.pdf"_s), document(u"second.pdf"_s)} << QJsonArray()
        << u"document"_s << int(K::Document) << QSize() << 0 << QSize();
}

void MessageParserTest::documents()
{
    QFETCH(QJsonArray, entries);
    QFETCH(QJsonArray, chunks);
    QFETCH(QString, type);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(int, duration);
    QFETCH(QSize, preview);

    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject request = textRequest(900, QString());
    request.insert(u"documents"_s, entries);
    // The empty arguments leave the sender and the group at the helper's defaults, which means a
    // direct message from the peer. The chunks travel inside the sealed packet beside the request.
    const qint64 id = f.parser->parseMessage(f.sealedItem(request, {}, {}, false, chunks), false);
    QVERIFY(id > 0);
    const Proto::Message m = f.messages().value(0);
    QCOMPARE(m.messageType(), type);
    // The message and its attachment point at each other: the message holds the attachment's id,
    // and the attachment row, checked below, holds the message's. In a fresh fixture with a still
    // clock the attachment's id is one above the message's.
    QCOMPARE(m.attachmentId(), id + 1);
    const QString lastName = entries.last().toObject().value(u"filename"_s).toString();
    QCOMPARE(m.attachmentFileName(), lastName);

    const auto attachments = f.attachments();
    QCOMPARE(attachments.size(), 1);
    const Proto::Attachment &a = attachments.first();
    QCOMPARE(a.attachmentId(), id + 1);
    QCOMPARE(a.messageId(), id);
    QCOMPARE(a.remoteAttachmentId(), 4242);
    QCOMPARE(a.uuid(), u"uuid-1"_s);
    QCOMPARE(a.fileName(), lastName);
    QCOMPARE(a.size(), 2048);
    QCOMPARE(a.aesKey(), u"a2V5"_s);
    QCOMPARE(a.iv(), u"aXY="_s);
    QCOMPARE(a.hmacKey(), u"aG1hYw=="_s);
    QCOMPARE(a.time(), sendTime);
    QCOMPARE(a.loadingState(), Proto::LoadingStateGadget::Loading);
    // The sub-record is checked on its own, apart from the message type, because the two can
    // differ in detail: audio has a type but no sub-record. The branches below then compare the
    // fields of whichever sub-record is set.
    QCOMPARE(int(a.attachField()), kind);

    // This stays empty for kinds whose preview is not read here, so the check at the end also
    // holds for the rows that expect none.
    QByteArray previewBytes;
    if (a.hasImage()) {
        QCOMPARE(QSize(a.image().width(), a.image().height()), size);
        previewBytes = a.image().preview();
    } else if (a.hasVideo()) {
        QCOMPARE(QSize(a.video().width(), a.video().height()), size);
        QCOMPARE(a.video().duration(), duration);
        // The clip's meta says isVideoMessage is true, and the stored record is still expected to
        // say false: the peer's flag is not taken over.
        QVERIFY(!a.video().isVideoMessage());
        previewBytes = a.video().preview();
    } else if (a.hasVoice()) {
        QCOMPARE(a.voice().duration(), duration);
    } else if (a.hasContact()) {
        QCOMPARE(a.contact().contactName(), u"Ann"_s);
    } else if (a.hasDocument()) {
        QCOMPARE(a.document().fileName(), lastName);
        QCOMPARE(a.document().fileSize(), 2048);
    } else if (a.hasLocation()) {
        // The entry carries no coordinates, so a location is stored with latitude 0 instead of
        // being refused.
        QCOMPARE(a.location().latitude(), 0.0);
    }
    if (preview.isEmpty()) {
        QVERIFY(previewBytes.isEmpty());
    } else {
        // The chunk arrives as PNG and is stored as JPEG, so a preview is decoded, scaled and
        // encoded again and the peer's bytes are not kept as they came. The size is read from the
        // decoded image because the row has no field for it.
        QCOMPARE(previewBytes.left(2), QByteArray("\xff\xd8")); // JPEG
        QCOMPARE(QImage::fromData(previewBytes).size(), preview);
    }
}

void MessageParserTest::ownOutgoingCopy()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    // The fourth argument marks the item as the account's own copy. In a direct chat the hash on
    // the item, here the default peer, then names the other party: it becomes the receiver and the
    // account becomes the sender.
    const qint64 id
        = f.parser->parseMessage(f.sealedItem(textRequest(31, u"mine"_s), {}, {}, true), false);
    QVERIFY(id > 0);
    const Proto::Message m = f.messages().value(0);
    QCOMPARE(m.status(), u"sent"_s);
    QVERIFY(!m.incoming());
    QCOMPARE(m.senderPkHash(), ParserFixture::stored(f.hashes().own));
    QCOMPARE(m.receiverPkHash(), ParserFixture::stored(f.hashes().peer));
    // What the user sent from elsewhere says nothing about when the peer was last there, so no
    // last-seen time is reported.
    QVERIFY(f.contacts.lastSeen.isEmpty());
}

void MessageParserTest::groupItems()
{
    // The fixture is built as a linked device here, for which the account's main device is known
    // by the sync hash.
    ParserFixture f(true);
    QVERIFY(f.isValid());
    {
        // A group that is not stored: -1, nothing opened or logged.
        LogCapture log;
        // The envelope is not a sealed packet at all. If the parser tried to open it before
        // looking up the group, the outcome would be an unpack warning and not -1. The separate
        // result tells the caller that the item can be handed over again once the group is there.
        const auto unknown = f.item(f.hashes().peer, u"AAAA"_s, u"{other}"_s);
        QCOMPARE(f.parser->parseMessage(unknown, false), -1);
        QVERIFY(!log.contains(u"IncomingMessage:"_s));
        QVERIFY(!log.contains(u"cryptoengine"_s));
    }
    // The last argument selects the group's key for sealing in place of the one used for direct
    // messages.
    QVERIFY(f.parser->parseMessage(
                f.sealedItem(textRequest(41, u"to all"_s), {}, u"{group}"_s, false, {}, u"group"_s),
                false)
            > 0);
    // The sync hash written in the other alphabet names the account: the sender is this device.
    QString syncUrlSafe = f.hashes().sync;
    // This swaps the two characters in which standard and URL-safe Base64 differ. A plain string
    // comparison with the known sync hash would fail after it and store the sync hash as a foreign
    // sender.
    syncUrlSafe.replace(u'+', u'-').replace(u'/', u'_');
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(42, u"from my phone"_s), syncUrlSafe,
                                                u"{group}"_s, false, {}, u"group"_s),
                                   false)
            > 0);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).groupUuid(), u"{group}"_s);
    QCOMPARE(messages.at(0).senderPkHash(), ParserFixture::stored(f.hashes().peer));
    QCOMPARE(messages.at(0).receiverPkHash(), ParserFixture::stored(f.hashes().own));
    QCOMPARE(messages.at(1).senderPkHash(), ParserFixture::stored(f.hashes().own));
    // Unlike the sender of a direct message, a group member who is not a contact is not added as
    // one.
    QVERIFY(f.contacts.added.isEmpty());
}

// Each row sets which device this is, whether the message was composed on it, the items that then
// arrive, and how many rows the chat holds at the end. The key column of a step matters because an
// own copy is sealed for the main device or for the linked one, and it has to open on the right
// one.
void MessageParserTest::groupOwnCopies_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("sentHere");
    QTest::addColumn<QList<GroupStep>>("steps");
    QTest::addColumn<int>("rows");

    const QString group = u"{group}"_s;
    // The result is 0 because the composer's row already holds this remote id from this sender.
    // The same item gives 1 in the fresh-device row further down, where nothing was sent from
    // here.
    const GroupStep ownCopy {u"own"_s, u"own"_s, true, group, 0};
    const GroupStep syncCopy {u"own"_s, u"sync"_s, true, group, 0};
    QTest::newRow("own copy on the device that sent it") << false << true << QList {ownCopy} << 1;
    QTest::newRow("own copy on the linked device that sent it")
        << true << true << QList {syncCopy} << 1;
    QTest::newRow("own copy on a fresh device with the same keys")
        << false << false << QList {GroupStep {u"own"_s, u"own"_s, true, group, 1}} << 1;
    const GroupStep fromMain {u"sync"_s, u"sync"_s, true, group, 1};
    QTest::newRow("the main device's own copy on a linked device")
        << true << false << QList {fromMain} << 1;
    // The first delivery stores the copy and the second finds it, so the results are 1 and 0 and
    // one row remains. A check that looked just at messages composed on this device would store
    // the copy twice.
    QTest::newRow("replayed own copy")
        << true << false << QList {fromMain, GroupStep {fromMain.from, u"sync"_s, true, group, 0}}
        << 1;
    // The group check comes first for own copies too: the result is -1 and no row is written, not
    // even one without a chat.
    QTest::newRow("own copy for a group not stored yet")
        << true << false << QList {GroupStep {u"own"_s, u"sync"_s, true, u"{other}"_s, -1}} << 0;
    // The duplicate check names the sender: a member's message with the same id is its own.
    QTest::newRow("a member's message with the id of one sent here")
        << false << true << QList {GroupStep {u"peer"_s, u"group"_s, false, group, 1}, ownCopy}
        << 2;
}

void MessageParserTest::groupOwnCopies()
{
    QFETCH(bool, linked);
    QFETCH(bool, sentHere);
    QFETCH(QList<GroupStep>, steps);
    QFETCH(int, rows);
    ParserFixture f(linked);
    QVERIFY(f.isValid());
    // The composed row and the delivered items share this id on purpose, so that what tells them
    // apart is the sender.
    constexpr qint64 remoteId = 1700000000777;
    const QString own = ParserFixture::stored(f.hashes().own);
    if (sentHere) {
        // The row the composer writes when the user sends to the group.
        Proto::Message sent;
        sent.setMessageId(remoteId);
        sent.setRemoteMessageId(remoteId);
        sent.setTime(remoteId);
        sent.setEditTime(-1);
        sent.setStatus(u"sent"_s);
        sent.setSenderPkHash(own);
        sent.setGroupUuid(u"{group}"_s);
        sent.setText(u"to the team"_s);
        sent.setExpiration(-1);
        // The row goes into the table directly, without the parser, in the state that sending
        // leaves: status "sent", no edit time, no expiry, and the account's hash in its stored
        // form.
        QVERIFY(
            f.db->wmessages()->persist({dwel::persistor::QProtobufPersistObject::create(sent)}));
    }
    const QHash<QString, QString> hashes {
        {u"own"_s, f.hashes().own}, {u"sync"_s, f.hashes().sync}, {u"peer"_s, f.hashes().peer}};
    for (const GroupStep &step : std::as_const(steps)) {
        LogCapture log;
        const qint64 result = f.parser->parseMessage(
            f.sealedItem(textRequest(remoteId, u"to the team"_s), hashes.value(step.from),
                         step.group, step.outgoing, {}, step.key),
            false);
        // An item that fails to open also gives 0, which a row expecting a duplicate would accept.
        // Ruling out the unpack warning makes sure that a 0 comes from the duplicate check.
        QVERIFY2(!log.contains(u"Can't unpack message"_s), qPrintable(step.from));
        // The id of a stored message depends on the clock, so a positive result is folded into 1
        // while 0 and -1 are compared as they are.
        QCOMPARE(result > 0 ? 1 : result, qint64(step.result));
    }
    const auto messages = f.messages();
    QCOMPARE(messages.size(), rows);
    for (const Proto::Message &m : messages) {
        QCOMPARE(m.groupUuid(), u"{group}"_s);
        QCOMPARE(m.remoteMessageId(), remoteId);
        QCOMPARE(m.text(), u"to the team"_s);
        if (m.senderPkHash() == own) {
            QVERIFY(!m.incoming());
            QCOMPARE(m.status(), u"sent"_s);
        } else {
            QCOMPARE(m.senderPkHash(), ParserFixture::stored(f.hashes().peer));
            QVERIFY(m.incoming());
        }
    }
}

void MessageParserTest::pendingEditThenMessage()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject edit
        = textRequest(80, u"fixed text, see kestrel.com"_s, u"2024-03-01 10:00:00.000"_s);
    // A system type of 6 makes the item an edit, and the replied-to id names the message it
    // changes. Its own id, 80, plays no part in the matching, which is why the marker below is
    // stored under 70.
    edit.insert(u"replymessageid"_s, u"70"_s);
    edit.insert(u"systemType"_s, 6);
    // 0 means that no message was stored or changed. The edit is not lost: it waits as a marker
    // that keeps its text, its sender and the id of the message it belongs to.
    QCOMPARE(f.parser->parseMessage(f.sealedItem(edit), true), 0);
    QVERIFY(f.messages().isEmpty());
    const auto markers = f.markers();
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers.first().status(), u"edit"_s);
    QCOMPARE(markers.first().remoteMessageId(), 70);
    QCOMPARE(markers.first().editText(), u"fixed text, see kestrel.com"_s);
    QCOMPARE(markers.first().senderPkHash(), ParserFixture::stored(f.hashes().peer));

    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(70, u"first text"_s)), false) > 0);
    const Proto::Message m = f.messages().value(0);
    // The message is stored with the edit already applied, so the first text never shows. The
    // links are taken from the new text and the edit time is the send time of the edit, not that
    // of the message.
    QCOMPARE(m.text(), u"fixed text, see kestrel.com"_s);
    QCOMPARE(m.links(), u"kestrel.com"_s);
    QCOMPARE(m.editTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    // A pending edit is used up by the message it waited for. Removal and clearing markers behave
    // differently and stay.
    QVERIFY(f.markers().isEmpty());
}

void MessageParserTest::editOfStoredMessage()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject original = textRequest(70, u"first"_s);
    original.insert(u"expirationInterval"_s, 30);
    original.insert(u"forwardEntity"_s,
                    QJsonObject {{u"messageId"_s, u"5"_s}, {u"fingerprint"_s, u"f"_s}});
    const qint64 id = f.parser->parseMessage(f.sealedItem(original), false);
    QVERIFY(id > 0);
    QJsonObject edit = textRequest(81, u"second heron.org"_s, u"2024-03-01 10:00:00.000"_s);
    edit.insert(u"replymessageid"_s, u"70"_s);
    edit.insert(u"systemType"_s, 6);
    // An applied edit returns the id of the row it changed, so the caller can refresh that
    // message; no second row appears.
    QCOMPARE(f.parser->parseMessage(f.sealedItem(edit), true), id);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), 1);
    const Proto::Message &m = messages.first();
    QCOMPARE(m.text(), u"second heron.org"_s);
    QCOMPARE(m.links(), u"heron.org"_s);
    QCOMPARE(m.editTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    // The expiry stays the one set by the original: sendTime plus its 30 seconds. Neither the
    // later send time of the edit nor its lack of an interval moves or removes it.
    QCOMPARE(m.expiration(), sendTime + 30000); // the edit's own interval does not count
    QCOMPARE(m.time(), sendTime);
    QCOMPARE(m.messageType(), u"text"_s);
    // The edit item carries system type 6, which steers the parser and must not end up in the
    // stored message. The type, status, forward data and remote id below are likewise those of the
    // original.
    QCOMPARE(m.systemType(), 0);
    QCOMPARE(m.status(), u"persisted"_s);
    QCOMPARE(m.forwardMessageId(), 5);
    QCOMPARE(m.remoteMessageId(), 70);

    // An edit of the same id in another chat edits nothing here.
    QCOMPARE(
        f.parser->parseMessage(f.sealedItem(edit, {}, u"{group}"_s, false, {}, u"group"_s), true),
        0);
    QCOMPARE(f.markers().size(), 1);
}

// Two edits of one message, made at 10:00 and 10:05, arrive in either order, before or after
// the message, and the earlier may be handed over again at the end (its receipt was lost): the
// text is the later edit's.
void MessageParserTest::editsApplyInTheOrderMade_data()
{
    QTest::addColumn<QStringList>("arrivals"); // "message", "early", "late"
    QTest::newRow("in order") << QStringList {u"message"_s, u"early"_s, u"late"_s};
    QTest::newRow("later edit first") << QStringList {u"message"_s, u"late"_s, u"early"_s};
    QTest::newRow("earlier edit again")
        << QStringList {u"message"_s, u"early"_s, u"late"_s, u"early"_s};
    QTest::newRow("both pending, in order") << QStringList {u"early"_s, u"late"_s, u"message"_s};
    QTest::newRow("both pending, later first") << QStringList {u"late"_s, u"early"_s, u"message"_s};
    // The late edit waits as a marker and is applied when the message is stored. The early one
    // then meets a message whose edit time, 10:05, is after its own 10:00, and is dropped.
    QTest::newRow("one pending, the other after")
        << QStringList {u"late"_s, u"message"_s, u"early"_s};
}

void MessageParserTest::editsApplyInTheOrderMade()
{
    QFETCH(QStringList, arrivals);
    ParserFixture f;
    QVERIFY(f.isValid());
    // Both edits name message 70 and differ in their own id, text and send time. The send time is
    // what decides between them.
    const auto editAt = [](int id, const QString &text, const QString &time) {
        QJsonObject edit = textRequest(id, text, time);
        edit.insert(u"replymessageid"_s, u"70"_s);
        edit.insert(u"systemType"_s, 6);
        return edit;
    };
    // The flag beside each request is the second argument of parseMessage, true for an edit. The
    // results are not checked while the items arrive, since they depend on the order; the final
    // state does not.
    const QMap<QString, QPair<QJsonObject, bool>> items {
        {u"message"_s, {textRequest(70, u"first"_s), false}},
        {u"early"_s, {editAt(81, u"early fix"_s, u"2024-03-01 10:00:00.000"_s), true}},
        {u"late"_s, {editAt(82, u"late fix"_s, u"2024-03-01 10:05:00.000"_s), true}},
    };
    for (const QString &arrival : arrivals)
        f.parser->parseMessage(f.sealedItem(items[arrival].first), items[arrival].second);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text(), u"late fix"_s);
    QCOMPARE(messages.first().editTime(),
             QDateTime(QDate(2024, 3, 1), QTime(10, 5), Qt::UTC).toMSecsSinceEpoch());
    // An earlier edit that loses against a later one must not be left waiting either. Otherwise it
    // would lie in the table for a message that is already stored.
    QVERIFY(f.markers().isEmpty());
}

// The marker's sender is compared with the sender of the message as a hash, whatever alphabet it
// is written in. The rows with an empty or undecodable sender guard against a comparison in which
// two failed decodings count as equal, which would let a broken marker remove messages.
void MessageParserTest::pendingRemoval_data()
{
    QTest::addColumn<QString>("markerSender"); // "peer-url", "peer-std", "other", "empty"
    QTest::addColumn<bool>("removed");
    QTest::newRow("same sender, other alphabet") << u"peer-url"_s << true;
    QTest::newRow("same sender, same alphabet") << u"peer-std"_s << true;
    QTest::newRow("another sender") << u"other"_s << false;
    QTest::newRow("empty sender matches nothing") << u"empty"_s << false;
    QTest::newRow("undecodable sender matches nothing") << u"garbage"_s << false;
}

void MessageParserTest::pendingRemoval()
{
    QFETCH(QString, markerSender);
    QFETCH(bool, removed);
    ParserFixture f;
    QVERIFY(f.isValid());
    // The hash for "other" is the account's own: a valid hash, but not that of the message's
    // sender. It must not be able to remove the peer's message.
    QString sender = markerSender == u"peer-url" ? ParserFixture::stored(f.hashes().peer)
        : markerSender == u"peer-std"            ? f.hashes().peer
        : markerSender == u"other"               ? f.hashes().own
        : markerSender == u"garbage"             ? u"not a hash"_s
                                                 : QString();
    f.storeMarker(marker(u"delete"_s, 60, sender, 1));
    // A second marker for the same message shows that several of them do no harm and that none is
    // used up by a match.
    f.storeMarker(marker(u"delete"_s, 60, sender, 2));
    const auto item = f.sealedItem(textRequest(60, u"x"_s));
    QCOMPARE(f.parser->parseMessage(item, false) == 0, removed);
    QCOMPARE(f.messages().size(), removed ? 0 : 1);
    // The markers stay: the message handed over again is dropped as well.
    QCOMPARE(f.markers().size(), 2);
    // The second delivery gives 0 in every row, for different reasons: a removed message meets its
    // marker again, and a stored one is a duplicate of the row from the first delivery.
    QCOMPARE(f.parser->parseMessage(item, false), 0);
    QCOMPARE(f.messages().size(), removed ? 0 : 1);
}

void MessageParserTest::clearing_data()
{
    QTest::addColumn<qint64>("clearedUpTo");
    QTest::addColumn<bool>("stored");
    // The bound is inclusive: a message sent at exactly the cleared time is gone. With the marker
    // at sendTime - 1 the message is one millisecond too new and is stored.
    QTest::newRow("cleared at the send time") << sendTime << false;
    QTest::newRow("cleared one millisecond before") << sendTime - 1 << true;
}

void MessageParserTest::clearing()
{
    QFETCH(qint64, clearedUpTo);
    QFETCH(bool, stored);
    ParserFixture f;
    QVERIFY(f.isValid());
    const QString peer = ParserFixture::stored(f.hashes().peer);
    // Two markers of the same chat test that the latest one counts. With the first alone, a second
    // earlier, the message would be stored in both rows.
    f.storeMarker(marker(u"clear"_s, 0, peer, clearedUpTo - 1000));
    f.storeMarker(marker(u"clear"_s, 0, peer, clearedUpTo));
    // This marker is later than the message and would drop it in both rows if the parser ignored
    // which chat a clearing belongs to.
    f.storeMarker(marker(u"clear"_s, 0, peer, sendTime + 5000, u"{group}"_s)); // another chat
    const qint64 result = f.parser->parseMessage(f.sealedItem(textRequest(61, u"x"_s)), false);
    QCOMPARE(result > 0, stored);
    QCOMPARE(f.messages().size(), stored ? 1 : 0);
    // The markers stay either way: every start fetches the chat's items again.
    QCOMPARE(f.markers().size(), 3);
}

void MessageParserTest::duplicatesAndCollidingIds()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject request = textRequest(1700000000500, u"with file"_s);
    request.insert(u"documents"_s, QJsonArray {document(u"a.pdf"_s)});
    // The item is sealed once and handed over twice, so the second delivery is identical to the
    // first down to the ciphertext.
    const auto item = f.sealedItem(request);
    QVERIFY(f.parser->parseMessage(item, false) > 0);
    // The same item delivered again: nothing new, the stored attachment untouched.
    QCOMPARE(f.parser->parseMessage(item, false), 0);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.attachments().size(), 1);
    QCOMPARE(f.attachments().first().messageId(), f.messages().first().messageId());

    // The same id from another peer, and the account's own copies of that id to two peers.
    const QString otherPeer = QString::fromLatin1(QByteArray(32, '\x07').toBase64());
    // Remote ids are unique per sender and chat at best, so each of these four is a new message:
    // the id from a second peer, own copies to both peers, and the same peer writing to the group.
    // With the first message that makes five rows, each with its own attachment.
    QVERIFY(f.parser->parseMessage(f.sealedItem(request, otherPeer), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(request, otherPeer, {}, true), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(request, f.hashes().peer, {}, true), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(request, {}, u"{group}"_s, false, {}, u"group"_s),
                                   false)
            > 0);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), 5);
    QCOMPARE(f.attachments().size(), 5);
    for (const Proto::Message &m : messages)
        QCOMPARE(m.remoteMessageId(), 1700000000500);
}

// Every start hands every item over again: an item stored (or applied) once takes no further id
// however often it comes, so that the ids, and the times of what the user composes with them,
// stay at the clock.
void MessageParserTest::redeliveryTakesNoIds_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QString>("from"); // "peer", or "own" for the account's copy to the group
    QTest::addColumn<bool>("service"); // parsed as a service message
    const QString time = u"2023-11-14 22:13:00.000"_s;
    QJsonObject file = textRequest(70, u"with file"_s);
    file.insert(u"documents"_s, QJsonArray {document(u"a.pdf"_s)});
    // The notice's details are JSON inside the body string, not a nested object, so they have to
    // be parsed a second time.
    const QJsonObject notice {
        {u"requestType"_s, u"message"_s},
        {u"messageid"_s, u"42"_s},
        {u"sendtime"_s, time},
        {u"systemType"_s, 9},
        {u"body"_s, u"{\"action\":\"invite\",\"actor\":\"a\",\"target\":\"b\"}"_s}};
    // Builds the items that change other messages. The system type picks the action: 6 edits, 7
    // removes and 8 clears, as the rows below use it.
    const auto change = [&](int systemType, const QJsonObject &more) {
        QJsonObject request {{u"requestType"_s, u"message"_s},
                             {u"messageid"_s, u"9"_s},
                             {u"sendtime"_s, time},
                             {u"systemType"_s, systemType}};
        return withKeys(request, more);
    };
    QTest::newRow("text message") << textRequest(70, u"x"_s) << u"peer"_s << false;
    QTest::newRow("message with a file") << file << u"peer"_s << false;
    QTest::newRow("group change notice") << notice << u"own"_s << true;
    // One item confirms two messages, neither of which is stored here. It goes through the table
    // of signal messages, where a repeat must not take further ids.
    QTest::newRow("receipts") << QJsonObject {{u"requestType"_s, u"packDeliveryTimestamped"_s},
                                              {u"messageid"_s, u"5"_s},
                                              {u"sendtime"_s, time},
                                              {u"messageids"_s,
                                               QJsonObject {{u"11"_s, time}, {u"12"_s, time}}}}
                              << u"peer"_s << true;
    QTest::newRow("edit of a message not here")
        << change(6, {{u"replymessageid"_s, u"70"_s}, {u"body"_s, u"new"_s}}) << u"peer"_s << true;
    QTest::newRow("removal of a message not here")
        << change(7, {{u"replymessageid"_s, u"70"_s}}) << u"peer"_s << true;
    QTest::newRow("clearing") << change(8, {{u"body"_s, QString()}}) << u"peer"_s << true;
}

void MessageParserTest::redeliveryTakesNoIds()
{
    QFETCH(QJsonObject, request);
    QFETCH(QString, from);
    QFETCH(bool, service);
    ParserFixture f;
    QVERIFY(f.isValid());
    // An own copy to the group needs the account's hash as sender, the group id, the outgoing flag
    // and the account's key together. The other rows use the defaults for a direct item from the
    // peer.
    const auto item = from == u"own"_s
        ? f.sealedItem(request, f.hashes().own, u"{group}"_s, true, {}, u"own"_s)
        : f.sealedItem(request);
    const auto deliver = [&] {
        if (service)
            f.parser->parseSignalMessage(item);
        else
            f.parser->parseMessage(item, false);
    };
    deliver();
    // The counts after the first delivery are the reference, not fixed numbers, because the rows
    // leave different things behind: a message, an attachment, a marker or nothing.
    const qsizetype messages = f.messages().size();
    const qsizetype attachments = f.attachments().size();
    const qsizetype markers = f.markers().size();
    // A thousand repeats make a leak plain: one id lost per delivery would put the next id about
    // 1000 past the clock, against the 2 allowed below. The row counts alone would not show it,
    // since an id can be taken and then dropped.
    for (int i = 0; i < 1000; ++i)
        deliver();
    QCOMPARE(f.messages().size(), messages);
    QCOMPARE(f.attachments().size(), attachments);
    QCOMPARE(f.markers().size(), markers);
    // The first delivery took an id of each table at most; the clock stands still.
    const qint64 now = f.clock.now;
    // Asking for the next id shows how far a table has got. If the attachment took now + 1, its
    // next id is now + 2, which is the most that passes.
    for (const auto table : {vorlane::LocalIds::Messages, vorlane::LocalIds::Attachments,
                             vorlane::LocalIds::SignalMessages})
        QVERIFY2(f.ids.next(table, now) <= now + 2, qPrintable(QString::number(int(table))));
}

// The allocator over ids that rows hold without having come from it (taken at the clock kNow):
// one near the clock is followed, one further ahead is stepped over when the clock reaches it
// and never followed, so that a stored id of 9999-12-31 leaves new ids at the clock.
void MessageParserTest::localIds_data()
{
    QTest::addColumn<QList<qint64>>("taken");
    QTest::addColumn<QList<qint64>>("clock"); // at each new id
    QTest::addColumn<QList<qint64>>("ids");

    const qint64 t = 1700000000000;
    const qint64 year9999 = 253402300799000;
    // The first id is the clock's own value, and while the clock stands still each further one is
    // the last plus one.
    QTest::newRow("one millisecond: counted up")
        << QList<qint64> {} << QList<qint64> {t, t, t} << QList<qint64> {t, t + 1, t + 2};
    QTest::newRow("below the clock: nothing changes")
        << QList<qint64> {t - 10} << QList<qint64> {t} << QList<qint64> {t};
    // An id 900 ms ahead is close enough that numbering goes on from it. The next row, 1001 ms
    // ahead, is not followed. Following a distant id would date all later rows in the future,
    // since ids are taken from the clock.
    QTest::newRow("near the clock: followed")
        << QList<qint64> {t + 900} << QList<qint64> {t, t} << QList<qint64> {t + 901, t + 902};
    QTest::newRow("past the tolerance: not followed")
        << QList<qint64> {t + 1001} << QList<qint64> {t, t} << QList<qint64> {t, t + 1};
    QTest::newRow("9999-12-31: not followed")
        << QList<qint64> {year9999} << QList<qint64> {t, t + 5} << QList<qint64> {t, t + 5};
    // At t + 4999 the clock's value is free. At t + 5000 that id and the next are taken, so t +
    // 5002 is given. Counting up then meets t + 5003, also taken, and gives t + 5004. After that
    // nothing is in the way and t + 5005 follows.
    QTest::newRow("ahead, reached by the clock: stepped over")
        << QList<qint64> {t + 5000, t + 5001, t + 5003}
        << QList<qint64> {t + 4999, t + 5000, t + 5000, t + 5000}
        << QList<qint64> {t + 4999, t + 5002, t + 5004, t + 5005};
    // The ids are told in mixed order and one of them twice. Each is stepped over when the clock
    // gets there: t + 5000 leads to t + 5001, t + 6000 to t + 6001 and t + 7000 to t + 7001. An
    // allocator that kept just the last or the largest id told would collide with another.
    QTest::newRow("ahead, told out of order")
        << QList<qint64> {t + 7000, t + 5000, t + 6000, t + 5000}
        << QList<qint64> {t + 5000, t + 6000, t + 7000, t + 7000}
        << QList<qint64> {t + 5001, t + 6001, t + 7001, t + 7002};
    // The clock jumps past the taken id without ever standing on it. The id has no effect then,
    // and counting starts at the clock.
    QTest::newRow("ahead, passed by the clock")
        << QList<qint64> {t + 5000} << QList<qint64> {t + 6000, t + 6000}
        << QList<qint64> {t + 6000, t + 6001};
}

void MessageParserTest::localIds()
{
    QFETCH(QList<qint64>, taken);
    QFETCH(QList<qint64>, clock);
    QFETCH(QList<qint64>, ids);
    const qint64 now = 1700000000000;
    vorlane::LocalIds allocator;
    for (const qint64 id : std::as_const(taken))
        allocator.take(vorlane::LocalIds::Messages, id, now);
    QList<qint64> given;
    for (const qint64 at : std::as_const(clock))
        given.append(allocator.next(vorlane::LocalIds::Messages, at));
    QCOMPARE(given, ids);
    // The other tables are apart.
    QCOMPARE(allocator.next(vorlane::LocalIds::Attachments, now), now);
}

// In a batch, each sender's last-seen time is reported once, at its end, and it is the latest of
// its items whatever their order; an own outgoing copy reports nothing.
void MessageParserTest::lastSeenHeldForBatch()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    // The second sender makes sure that times are held per sender and not as one latest time for
    // the batch.
    const QString otherPeer = QString::fromLatin1(QByteArray(32, '\x07').toBase64());
    const qint64 early = QDateTime(QDate(2024, 2, 29), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    f.parser->beginBatch();
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(1, u"late"_s)), false) > 0);
    QVERIFY(f.parser->parseMessage(
                f.sealedItem(textRequest(2, u"early"_s, u"2024-02-29 10:00:00.000"_s)), false)
            > 0);
    QVERIFY(f.parser->parseMessage(
                f.sealedItem(textRequest(3, u"other"_s, u"2024-02-29 10:00:00.000"_s), otherPeer),
                false)
            > 0);
    // This own copy is the newest item and its hash is the peer's. If it were counted, the peer's
    // last-seen time would be 1 March and not sendTime.
    QVERIFY(f.parser->parseMessage(
                f.sealedItem(textRequest(4, u"own copy"_s, u"2024-03-01 10:00:00.000"_s),
                             f.hashes().peer, {}, true),
                false)
            > 0);
    QCOMPARE(f.messages().size(), 4);
    QVERIFY(f.contacts.seen.isEmpty());

    f.parser->endBatch();
    const QString peer = ParserFixture::stored(f.hashes().peer);
    const QString other = ParserFixture::stored(otherPeer);
    // seen counts the reports and lastSeen holds their values. Two reports for three incoming
    // messages show that the peer's two were merged, and the later one is kept although the
    // earlier one was parsed after it.
    QCOMPARE(f.contacts.seen.size(), 2);
    QCOMPARE(f.contacts.lastSeen, (QHash<QString, qint64> {{peer, sendTime}, {other, early}}));

    // Released: reported at once again, and nothing is left over for a second release.
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(5, u"after"_s)), false) > 0);
    QCOMPARE(f.contacts.seen.size(), 3);
    // Ending a batch that was not begun is harmless: with nothing held there is nothing to report.
    f.parser->endBatch();
    QCOMPARE(f.contacts.seen.size(), 3);
}

// In a batch the markers stored before it and those its own items leave are applied as outside
// one, also a marker of one kind stored while the batch holds only markers of another.
void MessageParserTest::markersInBatch()
{
    QJsonObject edit = textRequest(80, u"fixed text"_s, u"2024-03-01 10:00:00.000"_s);
    edit.insert(u"replymessageid"_s, u"70"_s);
    edit.insert(u"systemType"_s, 6);
    // The two runs differ in whether a removal marker exists before the batch. With one, the batch
    // already holds a marker when the edit arrives, so markers read once and kept must be brought
    // up to date with the new kind.
    for (const bool markerBefore : {false, true}) {
        ParserFixture f;
        QVERIFY(f.isValid());
        if (markerBefore)
            f.storeMarker(marker(u"delete"_s, 60, ParserFixture::stored(f.hashes().peer), 1));
        f.parser->beginBatch();
        QCOMPARE(f.parser->parseMessage(f.sealedItem(textRequest(60, u"x"_s)), false) > 0,
                 !markerBefore);
        // An edit of a message that is not stored yet, then that message.
        QCOMPARE(f.parser->parseMessage(f.sealedItem(edit), true), 0);
        // The pending edit is in the table already, before the batch ends, next to the removal
        // marker if there was one.
        QCOMPARE(f.markers().size(), markerBefore ? 2 : 1);
        QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(70, u"first text"_s)), false) > 0);
        f.parser->endBatch();
        const auto messages = f.messages();
        QCOMPARE(messages.size(), markerBefore ? 1 : 2);
        QCOMPARE(messages.last().remoteMessageId(), 70);
        QCOMPARE(messages.last().text(), u"fixed text"_s);
        // The edit is used up; a removal marker stays.
        QCOMPARE(f.markers().size(), markerBefore ? 1 : 0);
    }
}

// In a batch a sender found stored as a contact is not looked up again; one that is not is asked
// for at each of its items, as outside a batch.
void MessageParserTest::knownSenderAskedOncePerBatch()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    const QString newPeer = QString::fromLatin1(QByteArray(32, '\x07').toBase64());
    const QString known = ParserFixture::stored(f.hashes().peer);
    const QString unknown = ParserFixture::stored(newPeer);
    f.contacts.known.insert(known);
    f.parser->beginBatch();
    for (qint64 id = 1; id <= 3; ++id)
        QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(id, u"x"_s)), false) > 0);
    // Emptying the fake's set in the middle makes a repeated lookup visible: the parser would find
    // the peer missing and add it as a new contact.
    f.contacts.known.clear(); // not asked again before the batch ends
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(4, u"x"_s)), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(5, u"y"_s), newPeer), false) > 0);
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(6, u"y"_s), newPeer), false) > 0);
    f.parser->endBatch();
    // The peer is asked for once for its four items. The new peer is asked for at both of its
    // items, since a sender that was not found is not remembered as known.
    QCOMPARE(f.contacts.asked, (QStringList {known, unknown, unknown}));
    QCOMPARE(f.contacts.added, QStringList {unknown});
    // After the batch every item asks again.
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(7, u"x"_s)), false) > 0);
    QCOMPARE(f.contacts.asked.size(), 4);
    // The set was emptied during the batch, so the lookup after it no longer finds the peer and
    // adds it. This proves that what the batch remembered ends with it.
    QCOMPARE(f.contacts.added, (QStringList {unknown, known}));
}

void MessageParserTest::refusedMessageLeavesNoRecord_data()
{
    QTest::addColumn<QString>("refusal"); // a trigger that fails the write of message 901
    QTest::addColumn<bool>("inBatch"); // inside a writable transaction begun by the caller
    QTest::addColumn<bool>("withDocument"); // both messages carry a document

    // RAISE(ABORT) undoes the failing statement and reports an error, but leaves an open
    // transaction open. That is what lets a batch go on after the refused message. The condition
    // on the remote id lets message 902 through.
    const QString row = u"CREATE TRIGGER refuse BEFORE INSERT ON messages "
                        "WHEN NEW.remoteMessageId = 901 BEGIN SELECT RAISE(ABORT, 'no'); END"_s;
    // The message row is written, then its full-text entry fails.
    const QString index = u"CREATE TRIGGER refuse BEFORE INSERT ON messages_fts_rel WHEN "
                          "(SELECT remoteMessageId FROM messages WHERE messageId = NEW.obj_id) "
                          "= 901 BEGIN SELECT RAISE(ABORT, 'no'); END"_s;
    QTest::newRow("row refused") << row << false << true;
    QTest::newRow("row refused in a batch") << row << true << true;
    QTest::newRow("index refused") << index << false << true;
    QTest::newRow("index refused in a batch") << index << true << true;
    QTest::newRow("row refused, no document") << row << false << false;
    QTest::newRow("row refused in a batch, no document") << row << true << false;
}

// A message the database does not take leaves neither its row nor its attachment record, and no
// change signal of them, also when it is one item of a batch in the caller's transaction; the
// batch's other items are stored.
void MessageParserTest::refusedMessageLeavesNoRecord()
{
    QFETCH(QString, refusal);
    QFETCH(bool, inBatch);
    QFETCH(bool, withDocument);

    ParserFixture f;
    QVERIFY(f.isValid());
    {
        // A trigger is part of the database's schema, so one created over this second connection
        // also acts on the writes of the parser. The connection is closed again before any message
        // is parsed.
        dwel::persistor::PersistorDatabase admin(f.db->databasePath());
        QVERIFY(admin.open());
        QVERIFY(admin.execStr(refusal));
        admin.close();
    }
    // The spies are attached before the first item so that a signal for the refused message could
    // not slip by.
    QSignalSpy messagesInserted(f.db->messages().data(), &dwel::persistor::Persistor::inserted);
    QSignalSpy attachmentsInserted(f.db->attachments().data(),
                                   &dwel::persistor::Persistor::inserted);
    const auto item = [&](qint64 messageId) {
        QJsonObject request = textRequest(messageId, u"text %1"_s.arg(messageId));
        if (withDocument)
            request.insert(u"documents"_s, QJsonArray {document(u"report.pdf"_s)});
        return f.sealedItem(request);
    };
    const auto refusedItem = item(901);
    const auto keptItem = item(902);

    // Outside a batch the pointer stays null and the parser has no transaction of the caller's
    // around it. The check that follows makes sure that a batch row really runs in one.
    const auto batch
        = inBatch ? f.db->beginWritableTransaction() : DatabaseManager::TransactionPtr();
    QCOMPARE(bool(batch), inBatch);
    // The refused message comes first, so that the next one is parsed in whatever state the
    // failure left behind, including the caller's transaction.
    QCOMPARE(f.parser->parseMessage(refusedItem, false), 0);
    const qint64 kept = f.parser->parseMessage(keptItem, false);
    QVERIFY(kept > 0);
    f.db->endWritableTransaction(batch, true);

    const QList<Proto::Message> messages = f.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().remoteMessageId(), 902);
    // The signal may arrive after the call returns, so the test waits for the first one. The short
    // wait after it gives a second, unwanted one time to turn up before the count is checked
    // again.
    QTRY_COMPARE(messagesInserted.count(), 1);
    QTest::qWait(50);
    QCOMPARE(messagesInserted.count(), 1);
    // The signal's argument is the list of inserted objects. It is opened because a single signal
    // could still announce the refused message alongside the kept one.
    const auto announcedMessages
        = messagesInserted.first().first().value<dwel::persistor::Persistor::ObjectPtrVector>();
    QCOMPARE(announcedMessages.size(), 1);
    QCOMPARE(
        dwel::persistor::QProtobufPersistObject::cast<Proto::Message>(announcedMessages.first())
            ->messageId(),
        kept);
    const QList<Proto::Attachment> attachments = f.attachments();
    // Without documents the attachment table must be untouched and silent, and the remaining
    // checks do not apply.
    if (!withDocument) {
        QVERIFY(attachments.isEmpty());
        QCOMPARE(attachmentsInserted.count(), 0);
        return;
    }
    QCOMPARE(attachments.size(), 1);
    // The attachment that is left belongs to the kept message. One that belonged to the refused
    // message would be an orphan no chat refers to.
    QCOMPARE(attachments.first().messageId(), kept);
    QCOMPARE(attachmentsInserted.count(), 1);
    const auto announced
        = attachmentsInserted.first().first().value<dwel::persistor::Persistor::ObjectPtrVector>();
    QCOMPARE(announced.size(), 1);
    QCOMPARE(dwel::persistor::QProtobufPersistObject::cast<Proto::Attachment>(announced.first())
                 ->messageId(),
             kept);
}

void MessageParserTest::droppedDocuments_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("stored");
    QTest::newRow("missed call of another client")
        << QJsonObject {{u"missedCallSessionId"_s, u"s1"_s}} << false;
    // An empty session id counts as none, so the parser has to look at the value and not just at
    // the presence of the key.
    QTest::newRow("empty missed call id")
        << QJsonObject {{u"missedCallSessionId"_s, u""_s}} << true;
    QTest::newRow("device notice") << QJsonObject {{u"systemType"_s, 104}} << false;
}

void MessageParserTest::droppedDocuments()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, stored);
    ParserFixture f;
    QVERIFY(f.isValid());
    const qint64 result
        = f.parser->parseMessage(f.sealedItem(withKeys(textRequest(62, u"x"_s), extra)), false);
    QCOMPARE(result > 0, stored);
    QCOMPARE(f.messages().size(), stored ? 1 : 0);
}

void MessageParserTest::sendTimeFallback_data()
{
    QTest::addColumn<QJsonValue>("sendTime");
    QTest::addColumn<qint64>("expected"); // 0: the clock's time of receipt
    QTest::newRow("milliseconds") << QJsonValue(u"2024-02-29 23:59:59.999"_s) << sendTime;
    // The format asks for exactly three digits of milliseconds. A time with none or two is treated
    // like no time at all, not read in part.
    QTest::newRow("no milliseconds") << QJsonValue(u"2024-02-29 23:59:59"_s) << qint64(0);
    QTest::newRow("two digits") << QJsonValue(u"2024-02-29 23:59:59.99"_s) << qint64(0);
    QTest::newRow("not a date") << QJsonValue(u"yesterday"_s) << qint64(0);
    // 2023 was not a leap year, so the text has the right form but names no day and has to fail as
    // well.
    QTest::newRow("no such day") << QJsonValue(u"2023-02-29 10:00:00.000"_s) << qint64(0);
    QTest::newRow("a number") << QJsonValue(qint64(1700000000000)) << qint64(0);
    // An undefined value marks the row in which the key is left out of the request altogether.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
}

void MessageParserTest::sendTimeFallback()
{
    // Inside this test the name means the column's JSON value and hides the constant of the same
    // name at the top of the file.
    QFETCH(QJsonValue, sendTime);
    QFETCH(qint64, expected);
    ParserFixture f;
    QVERIFY(f.isValid());
    // The clock is set to a value that no row contains, so a time equal to it can come from the
    // fallback alone.
    f.clock.now = 1711111111111;
    QJsonObject request = textRequest(63, u"x"_s);
    request.remove(u"sendtime"_s);
    if (!sendTime.isUndefined())
        request.insert(u"sendtime"_s, sendTime);
    // A message with an unusable send time is still stored and takes the time of receipt, so a
    // sender's bad clock text does not lose the message.
    QVERIFY(f.parser->parseMessage(f.sealedItem(request), false) > 0);
    QCOMPARE(f.messages().value(0).time(), expected ? expected : f.clock.now);
}

void MessageParserTest::badItems_data()
{
    // What the sealed packet holds, or how the item is spoiled; then the outcome.
    QTest::addColumn<QJsonObject>("spec"); // for message_items.py; empty: "message" as given
    QTest::addColumn<QString>("message"); // the item's "message" when spec is empty
    QTest::addColumn<QString>("from"); // empty: the peer
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("logged"); // a warning the parser or the crypto engine writes

    // A request that would be stored if nothing else were wrong. The rows that spoil the key, the
    // packet or the sender use it, so their failure has one cause.
    const QJsonObject good {{u"request"_s, textRequest(64, u"x"_s)}};
    QTest::newRow("not Base64") << QJsonObject() << u"%%% not base64 %%%"_s << QString() << false
                                << u"Can't unpack message"_s;
    QTest::newRow("empty message")
        << QJsonObject() << QString() << QString() << false << u"Can't unpack message"_s;
    QTest::newRow("sealed for another key")
        << QJsonObject {{u"key"_s, u"other"_s}, {u"document"_s, good}} << QString() << QString()
        << false << u"Can't unpack message"_s;
    QTest::newRow("packet cut in its offsets")
        << QJsonObject {{u"document"_s, good}, {u"truncate"_s, 3}} << QString() << QString()
        << false << u"Can't unpack message"_s;
    // The cut leaves the packet's offsets readable, so it opens, and the failure shows one step
    // later as a document that is no complete JSON. The row above cuts sooner and fails at the
    // unpacking. The two warnings tell the stages apart.
    QTest::newRow("packet cut in its document")
        << QJsonObject {{u"document"_s, good}, {u"truncate"_s, 30}} << QString() << QString()
        << false << u"holds no request object"_s;
    QTest::newRow("JSON not an object") << QJsonObject {{u"raw"_s, u"[1, 2, 3]"_s}} << QString()
                                        << QString() << false << u"holds no request object"_s;
    QTest::newRow("JSON malformed") << QJsonObject {{u"raw"_s, u"{\"request\": {"_s}} << QString()
                                    << QString() << false << u"holds no request object"_s;
    QTest::newRow("request not an object")
        << QJsonObject {{u"document"_s, QJsonObject {{u"request"_s, u"body"_s}}}} << QString()
        << QString() << false << u"holds no request object"_s;
    // The packet is sound and the sender is what fails: a row stored under "somebody" could not be
    // matched with any chat.
    QTest::newRow("sender is no key hash")
        << QJsonObject {{u"document"_s, good}} << QString() << u"somebody"_s << false
        << u"The sender is no key hash"_s;
    // A missing field does not make an item bad. The message is stored with remote id 0, an empty
    // text and the clock's time, and the missing send time is the one thing logged.
    QTest::newRow("missing fields are stored as empty")
        << QJsonObject {{u"document"_s, QJsonObject {{u"request"_s, QJsonObject()}}}} << QString()
        << QString() << true << u"No valid send time"_s;
    // Each field has the wrong type or content: a word as id, an object as body, a string as
    // documents and a boolean as time. They fall back to the same values as missing ones, and no
    // attachment row is written.
    QTest::newRow("mistyped fields are stored as empty")
        << QJsonObject {{u"document"_s,
                         QJsonObject {{u"request"_s,
                                       QJsonObject {{u"messageid"_s, u"abc"_s},
                                                    {u"body"_s, QJsonObject()},
                                                    {u"documents"_s, u"none"_s},
                                                    {u"sendtime"_s, true}}}}}}
        << QString() << QString() << true << u"No valid send time"_s;
}

void MessageParserTest::badItems()
{
    QFETCH(QJsonObject, spec);
    QFETCH(QString, message);
    QFETCH(QString, from);
    QFETCH(bool, stored);
    QFETCH(QString, logged);
    ParserFixture f;
    QVERIFY(f.isValid());
    // Rows without a spec put their text into the item as it stands; the others are sealed by the
    // helper first. If sealing gave nothing back, the envelope would be empty and fail like an
    // empty message, which the check on the logged text would show for the later stages.
    const QString envelope = spec.isEmpty() ? message : f.seal({spec}).value(0);
    // The capture starts after the sealing, so the warning it is searched for comes from the
    // parsing.
    LogCapture log;
    const qint64 result
        = f.parser->parseMessage(f.item(from.isEmpty() ? f.hashes().peer : from, envelope), false);
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    QCOMPARE(result > 0, stored);
    const auto messages = f.messages();
    QCOMPARE(messages.size(), stored ? 1 : 0);
    if (stored) {
        QCOMPARE(messages.first().remoteMessageId(), 0);
        QCOMPARE(messages.first().text(), QString());
        QCOMPARE(messages.first().time(), f.clock.now);
    }
    QVERIFY(f.attachments().isEmpty());
}

void MessageParserTest::logsHoldNoContent()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    QJsonObject request = textRequest(65, u"the secret plan"_s);
    request.insert(u"documents"_s,
                   QJsonArray {document(u"private-holiday.jpg"_s,
                                        {{u"name"_s, u"Ann Example"_s}, {u"preview"_s, 5}})});
    // The item is sealed before the capture starts, so nothing the helper writes can be mistaken
    // for the parser's log.
    const auto item = f.sealedItem(request);
    LogCapture log;
    QVERIFY(f.parser->parseMessage(item, false) > 0);
    // These two lines keep the test honest: an item logged nowhere would pass the search below
    // without proving anything. The log has to mention the message and show that its content was
    // replaced.
    QVERIFY(log.contains(u"IncomingMessage:"_s));
    QVERIFY(log.contains(u"..redacted.."_s));
    // The search covers the body, the file name, a name from meta and two of the document's key
    // strings, which reach the parser by different fields.
    for (const QString &secret :
         {u"secret plan"_s, u"private-holiday"_s, u"Ann Example"_s, u"a2V5"_s, u"aG1hYw=="_s})
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}

namespace {

// A text of length characters: a link at its start, one at its end, letters between.
QString longText(qsizetype length)
{
    const QString first = u"see kestrel.com "_s;
    const QString last = u" heron.org"_s;
    return first + QString(length - first.size() - last.size(), u'x') + last;
}

} // namespace

// What a peer sends is kept up to the limit; a longer text is stored cut to it, with the cut
// mark at its end and the links of what is kept, and the cut is logged without the text.
void MessageParserTest::longTexts_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("links");
    const qsizetype limit = vorlane::TextLimit::kMaxLength;
    const QString mark = vorlane::TextLimit::cutMark();
    const QString both = u"kestrel.com heron.org"_s;
    QTest::newRow("just under") << longText(limit - 1) << longText(limit - 1) << both;
    QTest::newRow("at the limit") << longText(limit) << longText(limit) << both;
    // One character too many is enough to cut. Room is made for the mark, so the stored text is
    // exactly as long as the limit and not longer by the mark. The second link falls victim to the
    // cut and must not be listed, which shows that links are taken from the text after cutting.
    QTest::newRow("one over") << longText(limit + 1)
                              << longText(limit + 1).left(limit - mark.size()) + mark
                              << u"kestrel.com"_s;
    QTest::newRow("far over") << longText(1024 * 1024)
                              << longText(1024 * 1024).left(limit - mark.size()) + mark
                              << u"kestrel.com"_s;
    // An emoji across the cut goes whole: no half of it is stored.
    const QString emoji = u"\U0001F600"_s;
    // The emoji takes two UTF-16 units, and the plain cut at limit - mark.size() falls between
    // them. The text is therefore cut one unit earlier and ends up one below the limit. The body
    // exceeds the limit by 5 - mark.size(), so with a mark of five or more units this row would no
    // longer be cut.
    const QString split = QString(limit - mark.size() - 1, u'a') + emoji + u"tail"_s;
    QTest::newRow("emoji at the cut")
        << split << split.left(limit - mark.size() - 1) + mark << QString();
    // One piece is 25 characters long, so limit / 25 + 2 of them are always more than the limit.
    // The body is almost nothing but links, which puts the most work on the link search.
    const QString hostile = u"[http://a.b](http://a.b) "_s.repeated(limit / 25 + 2);
    QTest::newRow("labelled links over")
        << hostile << hostile.left(limit - mark.size()) + mark
        << Utils::getUrlsFromText(hostile.left(limit - mark.size()) + mark).join(u' ');
}

void MessageParserTest::longTexts()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QFETCH(QString, links);
    ParserFixture f;
    QVERIFY(f.isValid());
    const auto item = f.sealedItem(textRequest(90, body));
    LogCapture log;
    QVERIFY(f.parser->parseMessage(item, false) > 0);
    const Proto::Message m = f.messages().value(0);
    QVERIFY(m.text().size() <= vorlane::TextLimit::kMaxLength);
    QCOMPARE(m.text(), text);
    QCOMPARE(m.links(), links);
    const QStringList cuts = log.matching(u"cut from"_s);
    // A row whose expected text equals its body is one that must not be cut, and then no cut may
    // be logged either.
    if (text == body) {
        QVERIFY(cuts.isEmpty());
    } else {
        QCOMPARE(cuts.size(), 1);
        // The log line gives the length of the original text, which lets a cut be traced without
        // its content.
        QVERIFY2(cuts.first().contains(QString::number(body.size())), qPrintable(cuts.first()));
        QVERIFY(!log.contains(u"xxxx"_s) && !log.contains(u"http://a.b"_s));
    }
}

// An edit's text is bounded alike, whether it edits a stored message or waits for it.
void MessageParserTest::longEdits()
{
    ParserFixture f;
    QVERIFY(f.isValid());
    const qsizetype limit = vorlane::TextLimit::kMaxLength;
    // The expected text is the same for both edits, since both bodies are 10 characters over the
    // limit. longTexts covers the exact bounds.
    const QString cut = longText(limit + 10).left(limit - vorlane::TextLimit::cutMark().size())
        + vorlane::TextLimit::cutMark();
    // The edit's own id and the id of the message it changes are passed apart, so the same long
    // body can serve both for a stored message and for one still to come.
    const auto editOf = [&](qint64 id, qint64 editedId) {
        QJsonObject edit = textRequest(id, longText(limit + 10), u"2024-03-01 10:00:00.000"_s);
        edit.insert(u"replymessageid"_s, QString::number(editedId));
        edit.insert(u"systemType"_s, 6);
        return f.sealedItem(edit);
    };
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(70, u"first"_s)), false) > 0);
    QVERIFY(f.parser->parseMessage(editOf(81, 70), true) > 0);
    QCOMPARE(f.messages().value(0).text(), cut);
    QCOMPARE(f.messages().value(0).links(), u"kestrel.com"_s);

    QCOMPARE(f.parser->parseMessage(editOf(82, 71), true), 0);
    // The text is cut before it is put into the marker, not when it is applied, so the waiting
    // edit is bounded in the table too.
    QCOMPARE(f.markers().value(0).editText(), cut);
    QVERIFY(f.parser->parseMessage(f.sealedItem(textRequest(71, u"second"_s)), false) > 0);
    const auto messages = f.messages();
    // Two messages are stored by now, and the one wanted is found by its remote id so that the
    // test does not depend on the order of the rows.
    const auto edited = std::find_if(messages.cbegin(), messages.cend(),
                                     [](const auto &m) { return m.remoteMessageId() == 71; });
    QVERIFY(edited != messages.cend());
    QCOMPARE(edited->text(), cut);
}

void MessageParserTest::messageType_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QString>("type");
    const auto docs = [](const QJsonArray &entries) {
        return QJsonObject {{u"documents"_s, entries}};
    };
    QTest::newRow("text") << QJsonObject() << u"text"_s;
    // The system type is looked at before the documents: the same entry without it would be typed
    // by its document.
    QTest::newRow("screenshot even with documents")
        << withKeys(docs({document(u"a.jpg"_s)}), {{u"systemType"_s, 1}}) << u"screenshot"_s;
    // Any system type other than a known one makes the message unknown rather than text, also when
    // the number comes as a string.
    QTest::newRow("other system type") << QJsonObject {{u"systemType"_s, u"9"_s}} << u"unknown"_s;
    // A list that is present but empty is not the same as no list: the first gives unknown, the
    // second text.
    QTest::newRow("empty documents") << docs({}) << u"unknown"_s;
    QTest::newRow("location") << docs({document(u"x.location"_s)}) << u"location"_s;
    // The ending is compared with its case, so ".Location" is an ordinary file name. With no meta
    // to say more, the entry is a plain document.
    QTest::newRow("Location is case-sensitive")
        << docs({document(u"x.Location"_s)}) << u"document"_s;
    // From here on the file name is "c", with no ending to go by, so the keys in meta decide.
    // Their order matters: an entry with both a name and a preview is a contact and not an image.
    QTest::newRow("name before preview")
        << docs({document(u"c"_s, {{u"preview"_s, 0}, {u"name"_s, u"n"_s}})}) << u"contact"_s;
    QTest::newRow("artist") << docs({document(u"c"_s, {{u"artist"_s, u"n"_s}})}) << u"audio"_s;
    QTest::newRow("voice") << docs({document(u"c"_s, {{u"voice"_s, true}})}) << u"voice"_s;
    // A preview together with a duration is a video; the next row, with the preview alone, is an
    // image.
    QTest::newRow("video") << docs({document(u"c"_s, {{u"preview"_s, 0}, {u"duration"_s, 1}})})
                           << u"video"_s;
    QTest::newRow("image") << docs({document(u"c"_s, {{u"preview"_s, 0}})}) << u"image"_s;
    // A meta that is present but names no kind gives unknown, whereas an entry without any meta,
    // as two rows above the name check, is a document.
    QTest::newRow("meta without kind")
        << docs({document(u"c"_s, {{u"width"_s, 1}})}) << u"unknown"_s;
}

void MessageParserTest::messageType()
{
    QFETCH(QJsonObject, request);
    QFETCH(QString, type);
    // The type depends on the request alone, so the function is called on the class without a
    // parser, a database or a sealed item. It takes a variant map, which turns JSON numbers and
    // strings into variants.
    QCOMPARE(vorlane::MessageParser::messageType(request.toVariantMap()), type);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code is included after it. Without that include the program would not link.
VORLANE_TEST_MAIN(MessageParserTest)
#include "MessageParserTest.moc"
