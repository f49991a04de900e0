// The stored PIN form: right and wrong entries, no PIN, a fresh salt per record, and the digest
// checked against Python's PBKDF2 as an independent oracle.
#include "crypto/engine/PinHash.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QTest>

// Qt Test runs a slot once for each row of the table that the slot of the same name ending in
// _data fills. QFETCH looks a column up by name and type, so a renamed or retyped column has to
// change in both slots.
class PinHashTest : public QObject
{
    Q_OBJECT

private slots:
    // The stored record is made from "pin" and the entry comes from "typed". "prefix" and "longer"
    // would pass a comparison that stops at the shorter text, and "non-latin case" differs in the
    // case of the first letter alone.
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
        // Catches a record that carries the PIN readably beside or instead of its digest.
        QVERIFY(!stored.contains(pin));
        QCOMPARE(PinHash::check(typed, stored), matches);
    }

    // Stored values that check() has to turn down whatever is typed, because none of them is a
    // complete record of the expected scheme.
    void noPinNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("cleared") << QString();
        // check() reads the hashed form alone, so "1234" typed against a stored "1234" fails here.
        // Matching text in the clear is the work of verify().
        QTest::newRow("plain text left by another client") << "1234";
        QTest::newRow("other scheme") << "sha1$1$AAAA$AAAA";
        // "AAAA" decodes to three bytes, while a SHA-256 digest has 32. A comparison over the
        // stored length alone would look at just those three.
        QTest::newRow("truncated digest") << "pbkdf2-sha256$10$AAAAAAAAAAAAAAAAAAAAAA==$AAAA";
        QTest::newRow("bad count") << "pbkdf2-sha256$0$AAAAAAAAAAAAAAAAAAAAAA==$"
                                      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        // 2000000000 still fits a signed 32-bit int, whose top is 2147483647, so reading the
        // number does not fail by itself. Deriving a key with that many rounds would stall the
        // run.
        QTest::newRow("count too high") << "pbkdf2-sha256$2000000000$AAAAAAAAAAAAAAAAAAAAAA==$"
                                           "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    }
    void noPinNeverMatches()
    {
        QFETCH(QString, stored);
        // The third entry is the stored value itself, which catches a check that compares the two
        // texts directly. In the "cleared" row it is a null string against a null string, equal as
        // text and still no match.
        for (const QString &typed : {QString(), QStringLiteral("1234"), stored})
            QVERIFY2(!PinHash::check(typed, stored), qPrintable(typed));
    }

    // An empty PIN gives an empty record, the value of the "cleared" row above, which check()
    // matches with nothing.
    void emptyPinClears() { QVERIFY(PinHash::make(QString()).isEmpty()); }

    void samePinDiffersPerRecord()
    {
        const QString first = PinHash::make(QStringLiteral("0000"));
        const QString second = PinHash::make(QStringLiteral("0000"));
        // With equal PINs the difference can come from the salt alone. Both records still check,
        // so the salt has to be read back from the record.
        QVERIFY(first != second);
        QVERIFY(PinHash::check(QStringLiteral("0000"), first));
        QVERIFY(PinHash::check(QStringLiteral("0000"), second));
    }

    // The salt given is the one stored; one of another size makes nothing.
    void makeWithSaltKeepsTheSalt()
    {
        const QByteArray salt = PinHash::newSalt();
        QCOMPARE(salt.size(), 16);
        QVERIFY(PinHash::newSalt() != salt);
        const QString stored = PinHash::makeWithSalt(QStringLiteral("2468"), salt);
        // The fields are scheme, count, salt and digest, so index 2 is the salt. The Base64
        // alphabet has no "$", which keeps the split unambiguous.
        QCOMPARE(stored.split(u'$').value(2), QString::fromLatin1(salt.toBase64()));
        QVERIFY(PinHash::check(QStringLiteral("2468"), stored));
        // 15 bytes is one short of the required 16. The empty salt in the next call is refused as
        // well and not replaced by a random one.
        QVERIFY(PinHash::makeWithSalt(QStringLiteral("2468"), salt.left(15)).isEmpty());
        QVERIFY(PinHash::makeWithSalt(QStringLiteral("2468"), QByteArray()).isEmpty());
        QVERIFY(PinHash::makeWithSalt(QString(), salt).isEmpty());
    }

    // Both counts in use, each recomputed by Python's PBKDF2 from the stored salt and count.
    void digestMatchesPythonPbkdf2_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::newRow("PIN") << PinHash::kIterations;
        QTest::newRow("hiding password") << PinHash::kHidePasswordIterations;
    }
    void digestMatchesPythonPbkdf2()
    {
        QFETCH(int, iterations);
        // The last character lies outside ASCII and so pins down the encoding: it is two bytes in
        // UTF-8, which Python's encode() uses by default, but one in Latin-1.
        const QString stored = PinHash::make(QStringLiteral("4321é"), iterations);
        // The record goes in on standard input. Unpacking into four names raises an error in
        // Python unless there are exactly four fields.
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
        // print() separates its values by spaces and ends with a newline, hence trimmed(). The 16
        // is the decoded salt's length, and "True" says that both digests agree.
        QCOMPARE(result.output.trimmed(),
                 QByteArray("pbkdf2-sha256 ") + QByteArray::number(iterations) + " 16 True");
    }

    // A value in the stored form checks as check() does; a value in the clear matches exactly
    // (no trimming, no case folding) and asks to be stored hashed, where the clear form allows
    // it: a PIN only as four digits, the hiding password as any text.
    void verify_data()
    {
        using PinHash::ClearForm;
        using PinHash::Verdict;
        // The two enums travel through the table as int, and verify() casts them back.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("clearForm");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("verdict");
        const QString hashed = PinHash::make(QStringLiteral("2580"));
        const int digits = int(ClearForm::FourDigits);
        const int text = int(ClearForm::AnyText);
        QTest::newRow("hashed, right") << hashed << digits << "2580" << int(Verdict::Right);
        QTest::newRow("hashed, wrong") << hashed << text << "2581" << int(Verdict::Wrong);
        // The leading zeros count: "0042" is compared as text, not as the number 42.
        QTest::newRow("plain PIN, right")
            << "0042" << digits << "0042" << int(Verdict::RightInClear);
        QTest::newRow("plain PIN, wrong") << "0042" << digits << "0043" << int(Verdict::Wrong);
        // Stored and typed text are equal here, and the answer is still Wrong: FourDigits turns
        // the stored value down before equality can matter. The "abcd" row does the same with the
        // right length and no digits.
        QTest::newRow("plain PIN of five digits")
            << "00421" << digits << "00421" << int(Verdict::Wrong);
        QTest::newRow("plain text as a PIN") << "abcd" << digits << "abcd" << int(Verdict::Wrong);
        QTest::newRow("plain password, right")
            << "Hide me" << text << "Hide me" << int(Verdict::RightInClear);
        QTest::newRow("plain password, other case")
            << "Hide me" << text << "hide me" << int(Verdict::Wrong);
        QTest::newRow("plain password, trailing space")
            << "Hide me" << text << "Hide me " << int(Verdict::Wrong);
        QTest::newRow("plain password, non-latin")
            << "пароль" << text << "пароль" << int(Verdict::RightInClear);
        // Two empty texts are equal, so equality alone would let an empty entry in where nothing
        // is stored.
        QTest::newRow("nothing stored") << "" << text << "" << int(Verdict::Wrong);
        QTest::newRow("nothing typed") << "Hide me" << text << "" << int(Verdict::Wrong);
    }
    void verify()
    {
        QFETCH(QString, stored);
        QFETCH(int, clearForm);
        QFETCH(QString, typed);
        QFETCH(int, verdict);
        QCOMPARE(int(PinHash::verify(typed, stored, PinHash::ClearForm(clearForm))), verdict);
    }
};

VORLANE_TEST_MAIN(PinHashTest)
#include "PinHashTest.moc"
