// The stored PIN form: right and wrong entries, no PIN, a fresh salt per record, and the digest
// checked against Python's PBKDF2 as an independent oracle.
#include "crypto/engine/PinHash.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QTest>

class PinHashTest : public QObject
{
    Q_OBJECT

private slots:
    void checksEntries_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "1234"
                               << "1234" << true;
        QTest::newRow("wrong digit") << "1234"
                                     << "1235" << false;
        QTest::newRow("prefix") << "1234"
                                << "123" << false;
        QTest::newRow("longer") << "1234"
                                << "12345" << false;
        QTest::newRow("empty typed") << "1234"
                                     << "" << false;
        QTest::newRow("non-latin right") << "пароль"
                                         << "пароль" << true;
        QTest::newRow("non-latin case") << "пароль"
                                        << "Пароль" << false;
    }
    void checksEntries()
    {
        QFETCH(QString, pin);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const QString stored = PinHash::make(pin);
        QVERIFY(!stored.contains(pin));
        QCOMPARE(PinHash::check(typed, stored), matches);
    }

    void noPinNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("cleared") << QString();
        QTest::newRow("plain text left by another client") << "1234";
        QTest::newRow("other scheme") << "sha1$1$AAAA$AAAA";
        QTest::newRow("truncated digest") << "pbkdf2-sha256$10$AAAAAAAAAAAAAAAAAAAAAA==$AAAA";
        QTest::newRow("bad count") << "pbkdf2-sha256$0$AAAAAAAAAAAAAAAAAAAAAA==$"
                                      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        QTest::newRow("count too high") << "pbkdf2-sha256$2000000000$AAAAAAAAAAAAAAAAAAAAAA==$"
                                           "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    }
    void noPinNeverMatches()
    {
        QFETCH(QString, stored);
        for (const QString &typed : {QString(), QStringLiteral("1234"), stored})
            QVERIFY2(!PinHash::check(typed, stored), qPrintable(typed));
    }

    void emptyPinClears() { QVERIFY(PinHash::make(QString()).isEmpty()); }

    void samePinDiffersPerRecord()
    {
        const QString first = PinHash::make(QStringLiteral("0000"));
        const QString second = PinHash::make(QStringLiteral("0000"));
        QVERIFY(first != second);
        QVERIFY(PinHash::check(QStringLiteral("0000"), first));
        QVERIFY(PinHash::check(QStringLiteral("0000"), second));
    }

    void digestMatchesPythonPbkdf2()
    {
        const QString stored = PinHash::make(QStringLiteral("4321é"));
        const auto result = PythonScript::run(
            {QStringLiteral("-c"),
             QStringLiteral("import sys, hashlib, base64\n"
                            "scheme, n, salt, digest = sys.stdin.read().split('$')\n"
                            "mine = hashlib.pbkdf2_hmac('sha256', '4321é'.encode(),\n"
                            "    base64.b64decode(salt), int(n))\n"
                            "print(scheme, n, len(base64.b64decode(salt)),\n"
                            "    mine == base64.b64decode(digest))\n")},
            stored.toLatin1());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.output.trimmed(),
                 QByteArray("pbkdf2-sha256 ") + QByteArray::number(PinHash::kIterations)
                     + " 16 True");
    }
};

VORLANE_TEST_MAIN(PinHashTest)
#include "PinHashTest.moc"
