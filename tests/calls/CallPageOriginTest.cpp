// Media permissions: only the call page's own origin gets them, for the built-in page and for
// the data root's override alike.
// The tables are written with plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "calls/CallPageOrigin.h"
#include "support/TestMain.h"

#include <QTest>

// Runs a table of origin and page address pairs through isCallPageOrigin and compares each answer
// with the expected one. Qt Test calls origins_data() first and then origins() once per row, so a
// new case needs only a new row.
class CallPageOriginTest : public QObject
{
    Q_OBJECT

private slots:
    void origins_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("granted");

        const QString builtIn = QStringLiteral("qrc:/webrtc.html");
        const QString override = QStringLiteral("file:///home/u/.local/share/Vorlane/webrtc.html");
        // The origin has no path and the page has one, yet they must match, so comparing whole
        // addresses would fail here.
        QTest::newRow("built-in page") << "qrc:" << builtIn << true;
        QTest::newRow("override page") << "file:///" << override << true;
        QTest::newRow("web page beside the built-in one")
            << "https://example.org" << builtIn << false;
        QTest::newRow("file origin while the page is built in") << "file:///" << builtIn << false;
        QTest::newRow("qrc origin while the override is shown") << "qrc:" << override << false;
        // The scheme agrees with the page's, but the host is "server" where the page's is empty.
        QTest::newRow("remote file host") << "file://server/" << override << false;
        QTest::newRow("empty origin") << "" << builtIn << false;
        QTest::newRow("served page, same origin")
            << "https://calls.example:8443"
            << "https://calls.example:8443/webrtc.html" << true;
        // Only the port differs, 9443 against 8443.
        QTest::newRow("served page, other port")
            << "https://calls.example:9443"
            << "https://calls.example:8443/webrtc.html" << false;
    }

    void origins()
    {
        // Columns are looked up by name at run time: renaming one only in origins_data() still
        // compiles, then fails here.
        QFETCH(QString, origin);
        QFETCH(QString, page);
        QFETCH(bool, granted);
        QCOMPARE(vorlane::calls::isCallPageOrigin(QUrl(origin), QUrl(page)), granted);
    }
};

VORLANE_TEST_MAIN(CallPageOriginTest)
#include "CallPageOriginTest.moc"
