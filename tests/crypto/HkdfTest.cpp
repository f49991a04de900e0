// HKDF-SHA256 with an empty salt against RFC 5869 (test case 3) and python3-cryptography's HKDF.

#include "crypto/module/Hkdf.h"

#include "support/TestMain.h"

#include <QTest>

class HkdfTest : public QObject
{
    Q_OBJECT

private slots:
    void knownVectors_data();
    void knownVectors();
    void refusals();
};

void HkdfTest::knownVectors_data()
{
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("expected");
    // Asks for 42 bytes. SHA-256 yields 32 at a time, so this needs a second expansion round, of
    // which 10 bytes are used.
    QTest::newRow("RFC 5869 case 3")
        << QByteArray(22, '\x0b') << QByteArray()
        << QByteArray::fromHex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"
                               "9d201395faa4b61a96c8");
    QByteArray counting(64, Qt::Uninitialized);
    for (int i = 0; i < 64; ++i)
        counting[i] = char(i);
    // python3: HKDF(SHA256(), 48, None, info).derive(bytes(range(64)))
    QTest::newRow("python3-cryptography")
        << counting << QByteArray("vorlane preview cache 1\nname\n10x10")
        << QByteArray::fromHex("c5b3ee79d6919013d41a1f7e23bd2dac6397048d3d3713fe8e228b374d781c7e"
                               "3ed4b276040df2b86b01997afbd37985");
}

void HkdfTest::knownVectors()
{
    QFETCH(QByteArray, secret);
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, expected);
    // The requested length follows the expected value, so a new row needs no column for it.
    QCOMPARE(CryptoModule::hkdfSha256(secret, info, int(expected.size())).toHex(),
             expected.toHex());
}

void HkdfTest::refusals()
{
    // An empty secret and a length of zero both give an empty result, which callers must check for
    // before using it as a key.
    QVERIFY(CryptoModule::hkdfSha256({}, "info", 32).isEmpty());
    QVERIFY(CryptoModule::hkdfSha256("secret", "info", 0).isEmpty());
    // Only the info differs, and it alone must be enough to separate the two keys.
    QVERIFY(CryptoModule::hkdfSha256("secret", "a", 32)
            != CryptoModule::hkdfSha256("secret", "b", 32));
}

VORLANE_TEST_MAIN(HkdfTest)
#include "HkdfTest.moc"
