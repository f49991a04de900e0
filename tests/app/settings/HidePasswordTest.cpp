// The hiding password of the settings: set, verified and cleared; its stored form recomputed by
// Python's PBKDF2 from the stored salt and count; the texts refused without a derivation; a
// password kept in the clear by earlier data accepted once and then stored hashed.
#include "app/settings/AppSettings.h"
#include "crypto/engine/PinHash.h"
#include "foundation/config/JsonConfig.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kValueKey = QStringLiteral("hide.password.value");

// Python's reading of a stored value: the scheme, the count, the salt's length and whether the
// digest is PBKDF2-HMAC-SHA256 of password under that salt and count.
QByteArray pythonReading(const QString &stored, const QString &password)
{
    const auto result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import sys, hashlib, base64\n"
                        "scheme, n, salt, digest = sys.stdin.read().split('$')\n"
                        "mine = hashlib.pbkdf2_hmac('sha256', sys.argv[1].encode(),\n"
                        "    base64.b64decode(salt), int(n))\n"
                        "print(scheme, n, len(base64.b64decode(salt)),\n"
                        "    mine == base64.b64decode(digest))\n"),
         password},
        stored.toLatin1());
    return result.ok ? result.output.trimmed() : "python failed: " + result.error.toUtf8();
}

QByteArray expectedReading()
{
    return "pbkdf2-sha256 " + QByteArray::number(PinHash::kHidePasswordIterations) + " 16 True";
}

} // namespace

class HidePasswordTest : public QObject
{
    Q_OBJECT

private slots:
    void setVerifyAndClear()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        QSignalSpy has(&settings, &AppSettings::hasHidePasswordChanged);
        QVERIFY(!settings.hasHidePassword());
        QVERIFY(!settings.verifyHidePassword(QString()));
        QVERIFY(!settings.verifyHidePassword(QStringLiteral("anything")));

        settings.setHidePassword(QStringLiteral("Tiger lily"));
        QVERIFY(settings.hasHidePassword());
        QCOMPARE(has.count(), 1);
        const QString stored = settings.hidePasswordValue();
        QVERIFY(!stored.contains(QStringLiteral("Tiger")));
        QCOMPARE(pythonReading(stored, QStringLiteral("Tiger lily")), expectedReading());
        QVERIFY(settings.verifyHidePassword(QStringLiteral("Tiger lily")));
        QVERIFY(settings.checkHidePassword(QStringLiteral("Tiger lily")));
        QVERIFY(settings.isHidePassword(QStringLiteral("Tiger lily")));
        for (const char *other : {"tiger lily", "Tiger lily ", "Tiger", ""})
            QVERIFY2(!settings.verifyHidePassword(QString::fromUtf8(other)), other);
        QCOMPARE(settings.hidePasswordValue(), stored);

        // A new password, even the same one, takes a new salt.
        settings.setHidePassword(QStringLiteral("Tiger lily"));
        QVERIFY(settings.hidePasswordValue() != stored);
        QCOMPARE(has.count(), 2);

        settings.setHidePassword(QString());
        QVERIFY(!settings.hasHidePassword());
        QCOMPARE(settings.hidePasswordValue(), QString());
        QVERIFY(!settings.verifyHidePassword(QStringLiteral("Tiger lily")));
        QCOMPARE(has.count(), 3);
    }

    // The check at each keystroke derives nothing for a text that cannot be the password, so a
    // password kept in the clear that breaks the form's rule is not matched either.
    void refusedWithoutDerivation_data()
    {
        QTest::addColumn<int>("strength");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        const QString longest(255, u'x');
        const QString tooLong(256, u'x');
        QTest::newRow("free text") << 0 << "a1 b2"
                                   << "a1 b2" << true;
        QTest::newRow("free text of 255") << 0 << longest << longest << true;
        QTest::newRow("free text of 256") << 0 << tooLong << tooLong << false;
        QTest::newRow("six digits") << 1 << "013579"
                                    << "013579" << true;
        QTest::newRow("six digits, five typed") << 1 << "01357"
                                                << "01357" << false;
        QTest::newRow("six digits, letters") << 1 << "01357a"
                                             << "01357a" << false;
        QTest::newRow("four digits") << 2 << "0042"
                                     << "0042" << true;
        QTest::newRow("four digits, six typed") << 2 << "004200"
                                                << "004200" << false;
        QTest::newRow("four digits, Arabic digits") << 2 << "٠٠٤٢"
                                                    << "٠٠٤٢" << false;
    }
    void refusedWithoutDerivation()
    {
        QFETCH(int, strength);
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        for (const bool inTheClear : {false, true}) {
            dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
            AppSettings settings(&config);
            if (inTheClear)
                config.setValue(kValueKey, password);
            else
                settings.setHidePassword(password);
            settings.setHidePasswordStrength(strength);
            QVERIFY(settings.hasHidePassword());
            QCOMPARE(settings.verifyHidePassword(typed), matches);
        }
    }

    // A password kept in the clear is accepted exactly, then replaced by its stored form with
    // the form unchanged; a wrong entry changes nothing.
    void clearValueIsMigrated()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        config.setValue(kValueKey, QStringLiteral("old secret"));
        settings.setHidePasswordStrength(0);
        QSignalSpy value(&settings, &AppSettings::hidePasswordValueChanged);

        QVERIFY(!settings.verifyHidePassword(QStringLiteral("Old secret")));
        QTest::qWait(20);
        QCOMPARE(settings.hidePasswordValue(), QStringLiteral("old secret"));
        QCOMPARE(value.count(), 0);

        QVERIFY(settings.verifyHidePassword(QStringLiteral("old secret")));
        // Not while the caller (a binding) is still evaluating: on the next turn.
        QCOMPARE(settings.hidePasswordValue(), QStringLiteral("old secret"));
        QTRY_COMPARE(value.count(), 1);
        const QString stored = settings.hidePasswordValue();
        QVERIFY(PinHash::isHashed(stored));
        QCOMPARE(pythonReading(stored, QStringLiteral("old secret")), expectedReading());
        QCOMPARE(settings.hidePasswordStrength(), 0);
        QVERIFY(settings.verifyHidePassword(QStringLiteral("old secret")));
        QTest::qWait(20);
        QCOMPARE(value.count(), 1);
    }

    // A password set or cleared before the migration's turn is not overwritten by it.
    void newerPasswordWinsOverMigration()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        config.setValue(kValueKey, QStringLiteral("old secret"));
        QVERIFY(settings.verifyHidePassword(QStringLiteral("old secret")));
        settings.setHidePassword(QStringLiteral("new secret"));
        QTest::qWait(20);
        QVERIFY(settings.verifyHidePassword(QStringLiteral("new secret")));
        QVERIFY(!settings.verifyHidePassword(QStringLiteral("old secret")));

        config.setValue(kValueKey, QStringLiteral("old secret"));
        QVERIFY(settings.verifyHidePassword(QStringLiteral("old secret")));
        settings.setHidePassword(QString());
        QTest::qWait(20);
        QVERIFY(!settings.hasHidePassword());
    }
};

VORLANE_TEST_MAIN(HidePasswordTest)
#include "HidePasswordTest.moc"
