#include "proto/SharedStrings.h"
#include "proto/message.qpb.h"
#include "support/TestMain.h"

#include <QTest>

// Records decoded under a shared-strings scope against the same bytes decoded plainly (the plain
// decode is checked against Google's protobuf in the wire tests): equal records, the same bytes
// refused, repeated values sharing one string within the scope and nowhere else.
class SharedStringsTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesAsPlain_data();
    void decodesAsPlain();
    void sharesWithinScopeOnly();
};

namespace {

Proto::Message message(const QString &sender, const QString &status, const QString &text)
{
    Proto::Message m;
    m.setMessageId(1);
    m.setSenderPkHash(sender);
    m.setReceiverPkHash(QStringLiteral("T3duLWtleS1oYXNoLW9mLXRoZS1iZW5jaC11c2VyLS0="));
    m.setStatus(status);
    m.setText(text);
    return m;
}

QByteArray encoded(const QString &sender, const QString &status, const QString &text)
{
    return message(sender, status, text).serialize();
}

// A message whose sender field holds raw bytes (not necessarily UTF-8).
QByteArray withRawSender(const QByteArray &sender)
{
    QByteArray bytes;
    bytes.append(char(34)); // field 4, length-delimited
    bytes.append(char(sender.size()));
    bytes.append(sender);
    return bytes;
}

} // namespace

void SharedStringsTest::decodesAsPlain_data()
{
    QTest::addColumn<QList<QByteArray>>("records");

    const QString a = QStringLiteral("UGVlci1rZXktaGFzaC1vZi10aGUtYmVuY2gtY2hhdC0=");
    // Same length, first, middle and last byte as a: the same slot, other content.
    QString b = a;
    b[5] = u'x';
    const QString longText(200, u'w');
    QTest::newRow("repeated values")
        << QList<QByteArray> {encoded(a, QStringLiteral("read"), QStringLiteral("one")),
                              encoded(a, QStringLiteral("read"), QStringLiteral("two")),
                              encoded(a, QStringLiteral("read"), QStringLiteral("one"))};
    QTest::newRow("values of one slot") << QList<QByteArray> {
        encoded(a, QStringLiteral("read"), {}), encoded(b, QStringLiteral("read"), {}),
        encoded(a, QStringLiteral("sent"), {}), encoded(b, QStringLiteral("sent"), {})};
    QTest::newRow("long and non-Latin text") << QList<QByteArray> {
        encoded(a, {}, longText), encoded(a, {}, longText),
        encoded(a, {}, QStringLiteral("привет 😀")), encoded(a, {}, QStringLiteral("привет 😀"))};
    // Bytes that differ from a kept string only where UTF-8 breaks are still refused.
    QTest::newRow("invalid UTF-8 after its valid twin") << QList<QByteArray> {
        withRawSender("ab\xc3\xa9z"), withRawSender("ab\xc3\xc3z"), withRawSender("ab\xc3\xa9z")};
    QByteArray truncated = encoded(a, QStringLiteral("read"), QStringLiteral("text"));
    truncated.chop(2);
    QTest::newRow("truncated after a whole one") << QList<QByteArray> {
        encoded(a, QStringLiteral("read"), QStringLiteral("text")), truncated};
}

void SharedStringsTest::decodesAsPlain()
{
    QFETCH(const QList<QByteArray>, records);
    QList<Proto::Message> shared;
    QList<bool> sharedOk;
    {
        const QtProtobuf::SharedStrings scope;
        for (const QByteArray &bytes : records) {
            Proto::Message m;
            sharedOk.append(m.deserializeFresh(bytes));
            shared.append(m);
        }
    }
    for (int i = 0; i < records.size(); ++i) {
        Proto::Message plain;
        const bool ok = plain.deserialize(records.at(i));
        QCOMPARE(sharedOk.at(i), ok);
        if (ok)
            QCOMPARE(shared.at(i), plain);
    }
}

void SharedStringsTest::sharesWithinScopeOnly()
{
    const QString sender = QStringLiteral("UGVlci1rZXktaGFzaC1vZi10aGUtYmVuY2gtY2hhdC0=");
    const QByteArray bytes = encoded(sender, QStringLiteral("read"), QStringLiteral("hello"));
    const auto decode = [&bytes] {
        Proto::Message m;
        m.deserialize(bytes);
        return m;
    };
    Proto::Message first;
    Proto::Message second;
    {
        const QtProtobuf::SharedStrings outer;
        first = decode();
        QCOMPARE(first.senderPkHash(), sender);
        {
            const QtProtobuf::SharedStrings inner;
            decode();
        }
        // The outer scope serves again once the inner one has closed.
        second = decode();
        QCOMPARE(second.senderPkHash().constData(), first.senderPkHash().constData());
        QCOMPARE(second.status().constData(), first.status().constData());
        QCOMPARE(second.text().constData(), first.text().constData());
    }
    const Proto::Message afterScope = decode();
    QVERIFY(afterScope.senderPkHash().constData() != first.senderPkHash().constData());

    // A change to one record's shared value leaves the other's as it was.
    second.setSenderPkHash(QStringLiteral("changed"));
    QCOMPARE(first.senderPkHash(), sender);
}

VORLANE_TEST_MAIN(SharedStringsTest)
#include "SharedStringsTest.moc"
