// The web engine's sandbox decision: off for root only, and only when nobody turned it off
// before; applied to the environment with one warning however often it is asked, the helpers
// then started without a zygote.
#include "program/WebEngineSandbox.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QTest>

#include <unistd.h>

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
        QTest::newRow("root, other flags")
            << 0u << false << QByteArray("--disable-gpu --no-sandboxes") << true;
        QTest::newRow("root, variable set") << 0u << true << QByteArray() << false;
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

    void withoutZygote_data()
    {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("none") << QByteArray() << QByteArray("--no-zygote");
        QTest::newRow("blank") << QByteArray("  ") << QByteArray("--no-zygote");
        QTest::newRow("others kept") << QByteArray("--disable-gpu --no-zygotes")
                                     << QByteArray("--disable-gpu --no-zygotes --no-zygote");
        QTest::newRow("given") << QByteArray("--no-zygote	--disable-gpu")
                               << QByteArray("--no-zygote	--disable-gpu");
    }

    void withoutZygote()
    {
        QFETCH(QByteArray, flags);
        QFETCH(QByteArray, expected);
        QCOMPARE(::withoutZygote(flags), expected);
    }

    void appliedOnceAsRoot()
    {
        if (::geteuid() != 0)
            QSKIP("not run as root");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        LogCapture log;
        disableWebEngineSandboxForRoot();
        disableWebEngineSandboxForRoot();
        QVERIFY(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--no-zygote"));
        QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("WebEngineSandbox")).size(), 1);
    }
};

VORLANE_TEST_MAIN(WebEngineSandboxTest)
#include "WebEngineSandboxTest.moc"
