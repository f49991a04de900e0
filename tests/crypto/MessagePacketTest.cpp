// MessagePacket: the packed layout against a packer written in python from the layout (struct,
// json), the two examples of the layout byte for byte, round trips, and every way unpacking
// fails with its log line.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"

#include "crypto/packet/MessagePacket.h"
#include "support/TestMain.h"

#include <QJsonObject>
#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;

namespace {

// criticalLines takes this name to pick the packet code's own messages out of a capture, so the
// tests can compare exact lists of lines. It has to equal the logging category that MessagePacket
// writes under.
const QString category = u"messagepacket"_s;

QJsonDocument document(const QByteArray &json)
{
    return QJsonDocument::fromJson(json);
}

// Chunk i is 1 + i * 37 bytes long and seeded with i, so chunksOf(3) gives 1, 38 and 75 bytes. No
// two lengths are equal and none is zero, so a swapped chunk or a wrong offset changes the result.
QList<QByteArray> chunksOf(int count)
{
    QList<QByteArray> chunks;
    for (int i = 0; i < count; ++i)
        chunks.append(pattern(1 + i * 37, quint32(i)));
    return chunks;
}

struct LayoutCase
{
    // Points at a string literal, so it stays valid after the list returned by layoutCases() is
    // gone.
    const char *name;
    QByteArray json;
    QList<QByteArray> chunks;
};

// Called once for the oracle requests and again for each row, and the results are matched by index
// alone. The list therefore has to come out the same, in the same order, on every call.
QList<LayoutCase> layoutCases()
{
    // The keys are written in sorted order at both levels, which is the order QJsonObject keeps,
    // so the text sent to the oracle and the parsed document list them alike. The é makes one
    // character take two bytes in UTF-8.
    const QByteArray body
        = R"({"messageid":"1700000000000","request":{"body":"héllo","n":[1,2,3]},"requestType":"message"})";
    return {{"no chunks", body, {}},
            {"one chunk", body, chunksOf(1)},
            {"five chunks", body, chunksOf(5)},
            {"a large chunk", body, {pattern(300000, 9)}},
            {"empty object", "{}", chunksOf(2)}};
}

} // namespace

// Qt Test runs initTestCase() before the other slots and skips them if it fails, so the layout
// rows can rely on the oracle's packets being there. The remaining tests work on literal bytes or
// on packets they pack themselves.
class MessagePacketTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutMatchesOracle_data();
    void layoutMatchesOracle();
    void examplesOfTheLayout();
    void roundTrip_data();
    void roundTrip();
    void invalidJsonGivesAValidPacketWithoutDocument();
    void firstPartStartsAfterTheOffsetTable();
    void unpackFailures_data();
    void unpackFailures();
    void tooManyChunksPackNothing();

private:
    // Entry i is the oracle's packet for layoutCases()[i].
    QList<QByteArray> m_oraclePackets;
};

// Sends the whole batch to the oracle in a single run, one request per layout case. An empty
// answer list means the run itself failed, while an error field marks a single request that
// failed; both stop here, before a short or shifted list could be compared.
void MessagePacketTest::initTestCase()
{
    QJsonArray requests;
    for (const LayoutCase &layout : layoutCases()) {
        QJsonArray hexChunks;
        for (const QByteArray &chunk : layout.chunks)
            hexChunks.append(CryptoOracle::hex(chunk));
        requests.append(QJsonObject {{u"op"_s, u"pack_message"_s},
                                     {u"json"_s, QString::fromUtf8(layout.json)},
                                     {u"chunks"_s, hexChunks}});
    }
    QString error;
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    for (const QJsonValue &answer : answers) {
        QVERIFY2(!answer.toObject().contains(u"error"_s),
                 qPrintable(answer[u"error"_s].toString()));
        m_oraclePackets.append(CryptoOracle::unhex(answer[u"packed"_s]));
    }
}

void MessagePacketTest::layoutMatchesOracle_data()
{
    // A row carries only the index, which selects both the layout case and the oracle's packet.
    QTest::addColumn<int>("index");
    const QList<LayoutCase> cases = layoutCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void MessagePacketTest::layoutMatchesOracle()
{
    QFETCH(int, index);
    const LayoutCase layout = layoutCases().at(index);
    const QByteArray packed = MessagePacket(document(layout.json), layout.chunks).pack();
    QCOMPARE(packed.toHex(), m_oraclePackets.at(index).toHex());
}

void MessagePacketTest::examplesOfTheLayout()
{
    // The JSON text is 7 bytes. Alone it starts at 1 + 4 = 5, after the count byte and one
    // little-endian offset; with a chunk the table has two offsets, so JSON starts at 1 + 8 = 9
    // and the chunk at 9 + 7 = 16 (0x10).
    const QJsonDocument seven = document(R"({"a":1})");
    QCOMPARE(MessagePacket(seven, {}).pack().toHex(),
             QByteArray("01"
                        "05000000")
                 + QByteArray(R"({"a":1})").toHex());
    QCOMPARE(MessagePacket(seven, {"xyz"}).pack().toHex(),
             QByteArray("02"
                        "09000000"
                        "10000000")
                 + QByteArray(R"({"a":1}xyz)").toHex());
    // 1 count byte + 8 bytes of offsets + 7 of JSON + 3 of chunk.
    QCOMPARE(MessagePacket(seven, {"xyz"}).pack().size(), 19);
    // A null document still counts as part 0: it gets its offset, 5, and no bytes.
    QCOMPARE(MessagePacket(QJsonDocument(), {}).pack().toHex(), QByteArray("0105000000"));
}

void MessagePacketTest::roundTrip_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::newRow("no chunks") << QList<QByteArray>();
    QTest::newRow("one chunk") << chunksOf(1);
    // The most that fits: with the JSON as part 0 this makes 255 parts, the highest value of the
    // count byte.
    QTest::newRow("254 chunks") << chunksOf(254);
    // Zero bytes must not end a chunk, 70000 bytes push the following offset past 16 bits, and the
    // last chunk is not valid UTF-8.
    QTest::newRow("binary chunks")
        << QList<QByteArray> {QByteArray(10, '\0'), pattern(70000, 3), QByteArray("\xff\xfe", 2)};
}

void MessagePacketTest::roundTrip()
{
    QFETCH(QList<QByteArray>, chunks);
    const QJsonDocument sent = document(R"({"text":"round trip","list":[true,null,2.5]})");
    const MessagePacket built(sent, chunks);
    // Only a successful unpack makes a packet valid; one built from its parts is not, although it
    // packs correctly.
    QVERIFY(!built.isValid());
    const LogCapture log;
    const MessagePacket read(built.pack());
    QVERIFY(read.isValid());
    QCOMPARE(read.document(), sent);
    QCOMPARE(read.chunks(), chunks);
    QVERIFY(criticalLines(log, category).isEmpty());
}

void MessagePacketTest::invalidJsonGivesAValidPacketWithoutDocument()
{
    // Offsets 9 and 17: the 8 bytes of "not json" fill 9 to 16, and the chunk takes the rest.
    // Unpacking checks the layout, not the JSON, so callers must test document() for null
    // separately from isValid().
    const QByteArray packed = QByteArray::fromHex("02"
                                                  "09000000"
                                                  "11000000")
        + "not json" + "chunk";
    const MessagePacket read(packed);
    QVERIFY(read.isValid());
    QVERIFY(read.document().isNull());
    QCOMPARE(read.chunks(), QList<QByteArray> {"chunk"});
}

void MessagePacketTest::firstPartStartsAfterTheOffsetTable()
{
    // offset[0] says 6, one more than it should: part 0 is still read from byte 5, with the
    // length the offset gives, and the byte left over is not part of it.
    const QByteArray packed = QByteArray::fromHex("01"
                                                  "06000000")
        + R"({"a":1}x)";
    // The packet has 13 bytes, so the length is 13 - 6 = 7, and 7 bytes from byte 5 are exactly
    // the JSON. Read from byte 6 they would begin at the quote and not parse.
    const MessagePacket read(packed);
    QVERIFY(read.isValid());
    QCOMPARE(read.document(), document(R"({"a":1})"));
    QVERIFY(read.chunks().isEmpty());
}

void MessagePacketTest::unpackFailures_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QByteArray() << u"unpack Packet is empty!"_s;
    QTest::newRow("no parts") << QByteArray::fromHex("00"
                                                     "05000000")
                              << u"unpack Invalid chunks count: 0"_s;
    // Three parts need a table that ends at 1 + 3 * 4 = 13, so both this packet of 7 bytes and the
    // next one of 8 are refused before an offset is used.
    QTest::newRow("offset table too long")
        << QByteArray::fromHex("03"
                               "0d000000"
                               "0e00")
        << u"unpack Packet size 7 is too small for the number of chunks: 3"_s;
    QTest::newRow("count 3 in 8 bytes")
        << QByteArray::fromHex("03"
                               "0d000000"
                               "0e0000")
        << u"unpack Packet size 8 is too small for the number of chunks: 3"_s;
    QTest::newRow("equal offsets") << QByteArray::fromHex("02"
                                                          "09000000"
                                                          "09000000")
            + "{}" << u"unpack Invalid chunk start position"_s;
    QTest::newRow("falling offsets") << QByteArray::fromHex("02"
                                                            "0b000000"
                                                            "09000000")
            + "{}xx" << u"unpack Invalid chunk start position"_s;
    // The offsets rise, 9 then 255, so the order check passes; the read fails because the packet
    // has only 11 bytes.
    QTest::newRow("last part beyond the end") << QByteArray::fromHex("02"
                                                                     "09000000"
                                                                     "ff000000")
            + "{}" << u"unpack Error reading data from packet"_s;
    QTest::newRow("part runs past the end") << QByteArray::fromHex("03"
                                                                   "0d000000"
                                                                   "0f000000"
                                                                   "00000010")
            + "{}x" << u"unpack Error reading data from packet"_s;
    // Offsets count as unsigned: taken as -1, this one would be below 9 and give the start
    // position line instead.
    QTest::newRow("huge offset") << QByteArray::fromHex("02"
                                                        "09000000"
                                                        "ffffffff")
            + "{}" << u"unpack Error reading data from packet"_s;
    // With one part the length is packet size minus offset, here 7 - 255, which is negative.
    QTest::newRow("single part before its start") << QByteArray::fromHex("01"
                                                                         "ff000000")
            + "{}" << u"unpack Error reading data from packet"_s;
    // Seven offsets end at byte 29 of 41, so the size check passes and the offsets themselves are
    // what is refused.
    QTest::newRow("random bytes") << QByteArray::fromHex("07") + pattern(40, 4)
                                  << u"unpack Invalid chunk start position"_s;
}

void MessagePacketTest::unpackFailures()
{
    QFETCH(QByteArray, packed);
    QFETCH(QString, line);
    const LogCapture log;
    MessagePacket read(packed);
    QVERIFY(!read.isValid());
    // Exactly one line per failure. The comparison comes before the second unpack, so it covers
    // the constructor's attempt alone.
    QCOMPARE(criticalLines(log, category), QStringList {line});
    QVERIFY(!read.unpack(packed));
}

void MessagePacketTest::tooManyChunksPackNothing()
{
    const LogCapture log;
    // 255 chunks and the JSON make 256 parts, one more than the count byte can hold, so pack()
    // returns nothing rather than a wrapped count.
    QVERIFY(MessagePacket(document("{}"), chunksOf(255)).pack().isEmpty());
    QCOMPARE(criticalLines(log, category).size(), 1);
    QVERIFY(criticalLines(log, category).first().startsWith(u"pack"_s));
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it.
VORLANE_TEST_MAIN(MessagePacketTest)
#include "MessagePacketTest.moc"
