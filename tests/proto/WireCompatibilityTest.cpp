/*
 * Fills every case up front in initTestCase, so the row tests only compare stored results. Each
 * case gets our bytes, then one batch of requests goes to the oracle and its answers are handed
 * back to the cases by position. The data functions pass an index or a type name, and the test
 * bodies look the case up in the member vectors. Those vectors must therefore stay unchanged once
 * initTestCase is done. The lone surrogate test stands apart: it makes its own record and its own
 * oracle run.
 */
#include "RandomRecords.h"
#include "RecordsByName.h"
#include "WireOracle.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <vector>

// Our wire format checked against Google's protobuf over the same schema, in both directions:
// every case of wire_cases.json and an empty record of every type, hand-made malformed and unusual
// inputs, and random records.
class WireCompatibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encodesAsGoogle_data();
    void encodesAsGoogle();
    void decodesGoogleBytes_data();
    void decodesGoogleBytes();
    void unusualBytes_data();
    void unusualBytes();
    void randomRecordsRoundTrip_data();
    void randomRecordsRoundTrip();
    void loneSurrogatesBecomeReplacementCharacters();

private:
    struct RecordCase
    {
        QString name;
        QString type;
        QJsonObject fields;
        // Kept as a QJsonValue so that a case without "hex" differs from one that expects given
        // bytes.
        QJsonValue expectedHex;
        QByteArray ours;
        QJsonObject googleEncoded;
        QJsonObject googleDecoded;
    };
    struct BytesCase
    {
        QString name;
        QString type;
        QByteArray bytes;
        bool valid = false;
        // When set, the oracle's verdict on the bytes is not compared with valid.
        bool oracleDiffers = false;
        QJsonObject googleDecoded;
    };
    struct RandomCase
    {
        QString type;
        RecordsByName::RecordPtr record;
        QByteArray bytes;
        QJsonObject googleDecoded;
    };

    void addRecordCases(const QJsonArray &cases);
    void addBytesCases(const QJsonArray &cases);

    QStringList m_types;
    // Test rows hold indexes into this vector and into m_bytes, so neither may be reordered or
    // shortened later.
    std::vector<RecordCase> m_records;
    std::vector<BytesCase> m_bytes;
    std::vector<RandomCase> m_random;
};

static QByteArray fromHex(const QJsonValue &hex)
{
    // A value that is not a string reads as an empty one and so gives no bytes.
    return QByteArray::fromHex(hex.toString().toLatin1());
}

void WireCompatibilityTest::initTestCase()
{
    QString error;
    const QJsonArray schema = WireOracle::run({WireOracle::schemaRequest()}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_types = schema.first()[u"messages"].toObject().keys();
    // Pins the size of the schema: a type added or removed fails here until the count is updated.
    QCOMPARE(m_types.size(), 21);

    QFile file(QStringLiteral(VORLANE_TESTS_DIR "/proto/wire_cases.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject cases = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray recordCases = cases[u"records"].toArray();
    for (const QString &type : std::as_const(m_types)) {
        recordCases.append(QJsonObject {{QStringLiteral("name"), type + QStringLiteral("/empty")},
                                        {QStringLiteral("type"), type},
                                        {QStringLiteral("fields"), QJsonObject()},
                                        {QStringLiteral("hex"), QString()}});
    }
    addRecordCases(recordCases);
    addBytesCases(cases[u"bytes"].toArray());
    RandomRecords random(20240611);
    for (const QString &type : std::as_const(m_types)) {
        for (int i = 0; i < 40; ++i) {
            // The reference holds only until the next emplace_back, which may move the elements.
            // With 40 records for each of 21 types the vector ends at 840.
            RandomCase &added = m_random.emplace_back();
            added.type = type;
            // RandomRecords is asked by the C++ type name, while RecordsByName::create takes the
            // schema's own name.
            added.record = random.make(RecordsByName::cppTypeName(type));
            added.bytes = added.record->serialize();
        }
    }

    // Order matters here, because answers carry no case name that is checked: two requests for
    // each record case (encode, then decode), then one for each bytes case, then one for each
    // random case.
    QJsonArray requests;
    for (const RecordCase &c : m_records) {
        requests.append(WireOracle::encodeRequest(c.type, c.fields));
        requests.append(WireOracle::decodeRequest(c.type, c.ours));
    }
    for (const BytesCase &c : m_bytes)
        requests.append(WireOracle::decodeRequest(c.type, c.bytes));
    for (const RandomCase &c : m_random)
        requests.append(WireOracle::decodeRequest(c.type, c.bytes));
    const QJsonArray answers = WireOracle::run(requests, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Must walk the cases just as the requests were appended. With 3 record cases and 2 bytes
    // cases, answers 0 to 5 belong to the records, 6 and 7 to the bytes, and the random ones start
    // at 8. The check of error above also covers a wrong number of answers, so the iterator stays
    // within the array.
    auto answer = answers.begin();
    for (RecordCase &c : m_records) {
        c.googleEncoded = (answer++)->toObject();
        c.googleDecoded = (answer++)->toObject();
    }
    for (BytesCase &c : m_bytes)
        c.googleDecoded = (answer++)->toObject();
    for (RandomCase &c : m_random)
        c.googleDecoded = (answer++)->toObject();
}

void WireCompatibilityTest::addRecordCases(const QJsonArray &cases)
{
    for (const QJsonValue &value : cases) {
        RecordCase c;
        c.name = value[u"name"].toString();
        c.type = value[u"type"].toString();
        c.fields = value[u"fields"].toObject();
        c.expectedHex = value[u"hex"];
        const RecordsByName::RecordPtr record = RecordsByName::create(c.type);
        QVERIFY2(record, qPrintable(c.type));
        QString error;
        QVERIFY2(RecordsByName::fillFromJson(*record, c.fields, &error),
                 qPrintable(c.name + QStringLiteral(": ") + error));
        // Encoded here, before the batch is built, since the oracle is asked to decode these very
        // bytes.
        c.ours = record->serialize();
        m_records.push_back(std::move(c));
    }
}

void WireCompatibilityTest::addBytesCases(const QJsonArray &cases)
{
    for (const QJsonValue &value : cases) {
        BytesCase c;
        c.name = value[u"name"].toString();
        c.type = value[u"type"].toString();
        c.bytes = fromHex(value[u"hex"]);
        c.valid = value[u"valid"].toBool();
        // The key's presence alone counts, so even "oracleDiffers": false sets the flag.
        c.oracleDiffers = value.toObject().contains(u"oracleDiffers");
        m_bytes.push_back(std::move(c));
    }
}

void WireCompatibilityTest::encodesAsGoogle_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_records.size(); ++i)
        QTest::newRow(qPrintable(m_records[i].name)) << int(i);
}

void WireCompatibilityTest::encodesAsGoogle()
{
    QFETCH(int, index);
    const RecordCase &c = m_records[size_t(index)];
    QCOMPARE(c.ours.toHex(), c.googleEncoded[u"hex"].toString().toLatin1());
    // Cases without an expected hex string are checked against the oracle only.
    if (c.expectedHex.isString())
        QCOMPARE(c.ours.toHex(), c.expectedHex.toString().toLatin1());
    QVERIFY(c.googleDecoded[u"ok"].toBool());
    QCOMPARE(c.googleDecoded[u"hex"].toString().toLatin1(), c.ours.toHex());
}

void WireCompatibilityTest::decodesGoogleBytes_data()
{
    // The same rows as encodesAsGoogle, so an index means the same case in both tests.
    encodesAsGoogle_data();
}

void WireCompatibilityTest::decodesGoogleBytes()
{
    QFETCH(int, index);
    const RecordCase &c = m_records[size_t(index)];
    const QByteArray google = fromHex(c.googleEncoded[u"hex"]);
    const RecordsByName::RecordPtr decoded = RecordsByName::create(c.type);
    QVERIFY(decoded->deserialize(google));

    // Built from the JSON fields and not from our own bytes, so an error shared by our writer and
    // reader cannot hide.
    const RecordsByName::RecordPtr expected = RecordsByName::create(c.type);
    QString error;
    QVERIFY(RecordsByName::fillFromJson(*expected, c.fields, &error));
    QVERIFY(RecordsByName::equal(*decoded, *expected));
    QCOMPARE(decoded->serialize(), google);

    // The in-place decode of a record just made, as the store's reads use it.
    const RecordsByName::RecordPtr fresh = RecordsByName::create(c.type);
    QVERIFY(fresh->deserializeFresh(google));
    QVERIFY(RecordsByName::equal(*fresh, *expected));
}

void WireCompatibilityTest::unusualBytes_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_bytes.size(); ++i)
        QTest::newRow(qPrintable(m_bytes[i].name)) << int(i);
}

void WireCompatibilityTest::unusualBytes()
{
    QFETCH(int, index);
    const BytesCase &c = m_bytes[size_t(index)];
    // Even where the oracle's verdict is skipped, a valid case must still match its re-encoded
    // bytes below.
    if (!c.oracleDiffers)
        QCOMPARE(c.googleDecoded[u"ok"].toBool(), c.valid);

    // Start from a filled record: a failed parse must leave it exactly as it was.
    RandomRecords random(quint32(index) + 1);
    const RecordsByName::RecordPtr record = random.make(RecordsByName::cppTypeName(c.type));
    const QByteArray before = record->serialize();
    QCOMPARE(record->deserialize(c.bytes), c.valid);
    // The oracle decoded these bytes alone, so a match also shows that none of the random fields
    // from before the read survived.
    if (c.valid)
        QCOMPARE(record->serialize().toHex(), c.googleDecoded[u"hex"].toString().toLatin1());
    else
        QCOMPARE(record->serialize(), before);

    const RecordsByName::RecordPtr fresh = RecordsByName::create(c.type);
    // After a failed deserializeFresh only the return value is checked, not what the record then
    // holds.
    QCOMPARE(fresh->deserializeFresh(c.bytes), c.valid);
    if (c.valid)
        QCOMPARE(fresh->serialize().toHex(), c.googleDecoded[u"hex"].toString().toLatin1());
}

void WireCompatibilityTest::randomRecordsRoundTrip_data()
{
    QTest::addColumn<QString>("type");
    for (const QString &type : std::as_const(m_types))
        QTest::newRow(qPrintable(type)) << type;
}

void WireCompatibilityTest::randomRecordsRoundTrip()
{
    QFETCH(QString, type);
    // Each row scans the whole vector and skips the other types, so it checks 40 of the 840
    // records.
    for (const RandomCase &c : m_random) {
        if (c.type != type)
            continue;
        const RecordsByName::RecordPtr parsed = RecordsByName::create(type);
        QVERIFY(parsed->deserialize(c.bytes));
        QVERIFY(RecordsByName::equal(*parsed, *c.record));
        QCOMPARE(parsed->serialize(), c.bytes);
        // A copy must write the same bytes as the record it was made from.
        QCOMPARE(RecordsByName::copy(*c.record)->serialize(), c.bytes);
        QVERIFY(c.googleDecoded[u"ok"].toBool());
        QCOMPARE(c.googleDecoded[u"hex"].toString().toLatin1(), c.bytes.toHex());
    }
}

void WireCompatibilityTest::loneSurrogatesBecomeReplacementCharacters()
{
    const RecordsByName::RecordPtr record = RecordsByName::create(QStringLiteral("Proto.Message"));
    // The "b" keeps the two halves apart: side by side, d800 and dc00 would form one valid
    // character. The second half stands last, which covers the end of the string too.
    const QString text = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") + QChar(0xdc00);
    QVERIFY(record->setProperty("text", text));
    const QByteArray bytes = record->serialize();
    // 52 is the tag of field 10 with a length (10 * 8 + 2), and 08 is that length: 61 and 62 take
    // one byte each, and each efbfbd, the UTF-8 form of U+FFFD, takes three.
    QCOMPARE(bytes.toHex(), QByteArray("520861efbfbd62efbfbd"));

    QString error;
    const QJsonArray answers = WireOracle::run(
        {WireOracle::decodeRequest(QStringLiteral("Proto.Message"), bytes)}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(answers.first()[u"json"][u"text"].toString(), QStringLiteral("a\ufffdb\ufffd"));
}

VORLANE_TEST_MAIN(WireCompatibilityTest)
#include "WireCompatibilityTest.moc"
