#include "program/QmlUtils.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class QmlUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void graphemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("combining accent") << QStringLiteral("e\u0301x") << 2;
        QTest::newRow("surrogate pair") << QStringLiteral("a\U0001F600") << 2;
        QTest::newRow("flag of two regional indicators")
            << QStringLiteral("\U0001F1E9\U0001F1EA") << 1;
    }

    void graphemes()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(QmlUtils::instance()->graphemeCount(text), count);
    }

    void previousBoundary_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("boundary");
        QTest::newRow("end") << 3 << 2;
        QTest::newRow("after the accented letter") << 2 << 0;
        QTest::newRow("start") << 0 << -1;
    }

    void previousBoundary()
    {
        QFETCH(int, position);
        QFETCH(int, boundary);
        QCOMPARE(
            QmlUtils::instance()->previousGraphemeBoundary(QStringLiteral("e\u0301x"), position),
            boundary);
    }

    void folders()
    {
        QTemporaryDir dir;
        const QString folder = QUrl::fromLocalFile(dir.path()).toString();
        const QString file
            = QUrl::fromLocalFile(dir.filePath(QStringLiteral("absent.txt"))).toString();
        QmlUtils *utils = QmlUtils::instance();
        QVERIFY(utils->pathsIsFolders({}));
        QVERIFY(utils->pathsIsFolders({folder}));
        QVERIFY(!utils->pathsIsFolders({folder, file}));
        QVERIFY(!utils->pathsIsFolders({QStringLiteral("not a url at all")}));
    }

    void online_data()
    {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<bool>("online");
        const QDateTime now = QDateTime::currentDateTime();
        QTest::newRow("59 s ago") << now.addSecs(-59) << true;
        QTest::newRow("61 s ago") << now.addSecs(-61) << false;
        QTest::newRow("future") << now.addSecs(3600) << true;
        QTest::newRow("invalid") << QDateTime() << true;
    }

    void online()
    {
        QFETCH(QDateTime, seen);
        QFETCH(bool, online);
        QCOMPARE(QmlUtils::instance()->isOnline(seen), online);
    }

    void noSystemSettingsPane()
    {
        QVERIFY(!QmlUtils::instance()->openSystemSettings(QStringLiteral("notifications")));
        QVERIFY(!QmlUtils::instance()->openSystemSettings());
    }
};

VORLANE_TEST_MAIN(QmlUtilsTest)
#include "QmlUtilsTest.moc"
