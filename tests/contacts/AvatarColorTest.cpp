// Avatar colours: a palette entry for any bytes, the same in another process.

#include "contacts/AvatarColor.h"

#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTest>

using vorlane::avatarColorPalette;
using vorlane::byteArrayToColor;

class AvatarColorTest : public QObject
{
    Q_OBJECT

private slots:
    void palette()
    {
        const QStringList &palette = avatarColorPalette();
        // The size and both ends are pinned, so adding, removing or moving an entry there fails
        // here.
        QCOMPARE(palette.size(), 17);
        QCOMPARE(palette.first(), QStringLiteral("#F44336"));
        QCOMPARE(palette.last(), QStringLiteral("#607D8B"));
        // Six upper-case digits are required; "#f44336" would not match.
        const QRegularExpression form(QStringLiteral("^#[0-9A-F]{6}$"));
        for (const QString &colour : palette)
            QVERIFY2(form.match(colour).hasMatch(), qPrintable(colour));
    }

    // Six seeds in two encodings and two special inputs make 14 rows. The two encodings of a
    // digest differ only where "+" and "/" become "-" and "_".
    void colours_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const char *seed : {"alice", "bob", "carol", "dave", "erin", "frank"}) {
            const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
            QTest::addRow("%s standard", seed) << digest.toBase64();
            QTest::addRow("%s url-safe", seed) << digest.toBase64(QByteArray::Base64UrlEncoding);
        }
        QTest::newRow("empty") << QByteArray();
        // The length is given because the data begins with a NUL byte, at which the constructor
        // would otherwise stop and yield an empty array.
        QTest::newRow("binary") << QByteArray("\0\xff\x80", 3);
    }

    void colours()
    {
        QFETCH(QByteArray, bytes);
        const QString colour = byteArrayToColor(bytes);
        QVERIFY(avatarColorPalette().contains(colour));
        QCOMPARE(byteArrayToColor(QByteArray(bytes)), colour);
    }

    // Qt seeds its hashes per process unless the seed is fixed: a second process must agree.
    void sameInAnotherRun()
    {
        QStringList colours;
        for (const char *seed : {"alice", "bob", "carol", "dave"}) {
            const QByteArray text = QCryptographicHash::hash(seed, QCryptographicHash::Sha256)
                                        .toBase64(QByteArray::Base64UrlEncoding);
            colours.append(byteArrayToColor(text));
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable makes printColours print in the child process; without it that function
        // skips.
        env.insert(QStringLiteral("VORLANE_AVATAR_COLOR_PRINT"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("12345"));
        child.setProcessEnvironment(env);
        // Merged so that the line is found in readAllStandardOutput() whichever stream the message
        // handler writes to.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Naming printColours keeps the child from running this test too and starting processes of
        // its own.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("AvatarColorTest"), QStringLiteral("printColours")});
        // False if the child could not start or takes longer than 30 seconds.
        QVERIFY(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // Searched for within the output, since the test framework prints its own lines around it.
        QVERIFY2(out.contains(QStringLiteral("colours=") + colours.join(QLatin1Char(','))),
                 qPrintable(out));
    }

    void printColours()
    {
        if (!qEnvironmentVariableIsSet("VORLANE_AVATAR_COLOR_PRINT"))
            QSKIP("run by sameInAnotherRun in a process of its own");
        QStringList colours;
        // The seeds, their order, the encoding and the "colours=" prefix must stay the same as in
        // sameInAnotherRun, which compares the joined line as text.
        for (const char *seed : {"alice", "bob", "carol", "dave"}) {
            const QByteArray text = QCryptographicHash::hash(seed, QCryptographicHash::Sha256)
                                        .toBase64(QByteArray::Base64UrlEncoding);
            colours.append(byteArrayToColor(text));
        }
        qInfo("colours=%s", qPrintable(colours.join(QLatin1Char(','))));
    }
};

VORLANE_TEST_MAIN(AvatarColorTest)
#include "AvatarColorTest.moc"
