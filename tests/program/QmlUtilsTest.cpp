#include "program/QmlUtils.h"
#include "support/TestMain.h"

#include <QFile>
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

    // Only existing local files other than folders pass, in the order given.
    void localFiles()
    {
        QTemporaryDir dir;
        QFile a(dir.filePath(QStringLiteral("a.txt")));
        QFile b(dir.filePath(QStringLiteral("b c.png")));
        QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        const QString fileA = QUrl::fromLocalFile(a.fileName()).toString();
        const QString fileB = QUrl::fromLocalFile(b.fileName()).toString();
        const QString folder = QUrl::fromLocalFile(dir.path()).toString();
        const QString absent
            = QUrl::fromLocalFile(dir.filePath(QStringLiteral("absent.txt"))).toString();
        const QStringList given {
            fileB, folder,    QStringLiteral("https://example.org/a.png"), absent,
            fileA, QString(), QStringLiteral("not a url at all")};
        QCOMPARE(QmlUtils::instance()->localFiles(given), QStringList({fileB, fileA}));
        QCOMPARE(QmlUtils::instance()->localFiles({}), QStringList());
    }

    void online_data()
    {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<bool>("online");
        const QDateTime now = QDateTime::currentDateTime();
        QTest::newRow("59 s ago") << now.addSecs(-59) << true;
        QTest::newRow("61 s ago") << now.addSecs(-61) << false;
        QTest::newRow("future") << now.addSecs(3600) << true;
        QTest::newRow("invalid") << QDateTime() << false;
    }

    void online()
    {
        QFETCH(QDateTime, seen);
        QFETCH(bool, online);
        QCOMPARE(QmlUtils::instance()->isOnline(seen), online);
    }

    // Type and id come back as given, an empty id too; a number of no known type gives the
    // unknown type.
    void peerData()
    {
        using vorlane::PeerData;
        const auto group = QmlUtils::instance()->createPeerData(2, QStringLiteral("g-1"));
        QCOMPARE(group, (PeerData {PeerData::PeerTypeGroup, QStringLiteral("g-1")}));
        const auto user = QmlUtils::instance()->createPeerData(1, QStringLiteral("a-b_c="));
        QCOMPARE(user, (PeerData {PeerData::PeerTypeUser, QStringLiteral("a-b_c=")}));
        const auto odd = QmlUtils::instance()->createPeerData(7, QString());
        QCOMPARE(odd.type, PeerData::PeerTypeUnkown);
        QVERIFY(odd.peerId.isEmpty());
    }

    // The panes themselves are the platform helper's (its test); a section it has no command
    // for opens nothing, whatever is installed.
    void unknownSettingsPane()
    {
        QVERIFY(!QmlUtils::instance()->openSystemSettings(QStringLiteral("general")));
        QVERIFY(!QmlUtils::instance()->openSystemSettings());
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https with a port") << QStringLiteral("https://127.0.0.1:8443") << true;
        QTest::newRow("https with a path") << QStringLiteral("https://proxy.example/list") << true;
        QTest::newRow("http") << QStringLiteral("http://server.example") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no scheme") << QStringLiteral("server.example") << false;
        QTest::newRow("no host") << QStringLiteral("https://") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("websocket") << QStringLiteral("wss://server.example") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("user information")
            << QStringLiteral("https://user:secret@server.example") << false;
        QTest::newRow("space before") << QStringLiteral(" https://server.example") << false;
        QTest::newRow("space inside") << QStringLiteral("https://serv er.example") << false;
    }

    void serverAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        QCOMPARE(QmlUtils::instance()->isServerAddress(address), taken);
    }
};

VORLANE_TEST_MAIN(QmlUtilsTest)
#include "QmlUtilsTest.moc"
