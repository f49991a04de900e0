// The web engine's sandbox decision: off for root only, and only when nobody turned it off
// before; the flags that start the helpers without a zygote.
#include "program/WebEngineSandbox.h"
#include "support/TestMain.h"

#include <QTest>

// Both tests are tables: Qt Test runs a slot once per row of the slot with the same name and
// "_data", so a new case is one more row.
class WebEngineSandboxTest : public QObject
{
    Q_OBJECT

private slots:
    void decision_data()
    {
        QTest::addColumn<uint>("euid");
        QTest::addColumn<bool>("variableSet");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("mustGo");
        QTest::newRow("root") << 0u << false << QByteArray() << true;
        // "--no-sandboxes" only begins like the flag that counts. Flags are compared as whole
        // words, so the sandbox still has to go.
        QTest::newRow("root, other flags")
            << 0u << false << QByteArray("--disable-gpu --no-sandboxes") << true;
        QTest::newRow("root, variable set") << 0u << true << QByteArray() << false;
        // The double space and the tab both part flags, so "--no-sandbox" is found between them.
        QTest::newRow("root, flag given")
            << 0u << false << QByteArray("--disable-gpu  --no-sandbox\t--no-first-run") << false;
        QTest::newRow("another user") << 1000u << false << QByteArray() << false;
    }

    void decision()
    {
        QFETCH(uint, euid);
        QFETCH(bool, variableSet);
        QFETCH(QByteArray, flags);
        QFETCH(bool, mustGo);
        QCOMPARE(webEngineSandboxMustGo(uid_t(euid), variableSet, flags), mustGo);
    }

    void chromiumFlagsWithNoZygote_data()
    {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("none") << QByteArray() << QByteArray("--no-zygote");
        // Blanks alone count as no flags, and the result has no leading space.
        QTest::newRow("blank") << QByteArray("  ") << QByteArray("--no-zygote");
        QTest::newRow("others kept") << QByteArray("--disable-gpu --no-zygotes")
                                     << QByteArray("--disable-gpu --no-zygotes --no-zygote");
        // Found before a tab: the string comes back as it was, tab included.
        QTest::newRow("given") << QByteArray("--no-zygote	--disable-gpu")
                               << QByteArray("--no-zygote	--disable-gpu");
    }

    void chromiumFlagsWithNoZygote()
    {
        QFETCH(QByteArray, flags);
        QFETCH(QByteArray, expected);
        // Without the leading :: the name would find this slot, which takes no argument, and the
        // call would not compile.
        QCOMPARE(::chromiumFlagsWithNoZygote(flags), expected);
    }
};

VORLANE_TEST_MAIN(WebEngineSandboxTest)
#include "WebEngineSandboxTest.moc"
