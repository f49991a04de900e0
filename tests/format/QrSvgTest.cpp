/*
 * Tests the SVG text of QR codes from outside: pictures are drawn by Qt's SVG renderer and read
 * back by the zbarimg program, which must be installed. Code sizes are instead worked out from the
 * first path command in the text. The tests share one set of base options, a 2000 by 2000 picture
 * without padding, and add or replace single options. Bad input must give an empty string, with
 * the expected warning where one is named.
 */
#include "format/QrSvg.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Bytes a QR code of the version holds in byte mode at level L (the standard's table).
int capacityL(int version)
{
    static const QHash<int, int> capacity {{1, 17},  {2, 32},   {3, 53},   {4, 78},   {5, 106},
                                           {6, 134}, {10, 271}, {11, 321}, {40, 2953}};
    // A version missing from the table gives 0, so a row for a new version needs its capacity
    // added above first.
    return capacity.value(version);
}

// Names no error correction level, so tests that add none get the default, which the capacities
// above assume to be L. Zero padding puts the first module at the origin, where moduleSide() looks
// for it.
QVariantMap optionsFor(const QString &content)
{
    return {{QStringLiteral("content"), content},
            {QStringLiteral("width"), 2000},
            {QStringLiteral("height"), 2000},
            {QStringLiteral("padding"), 0}};
}

// The side of one module: the first dark module of a code without border is the finder's
// corner at the origin.
double moduleSide(const QString &svg)
{
    // The path starts at the origin and its first vertical stroke runs down one module, so the
    // number after V is the side. Version 1 has 21 modules, which makes it about 95.24.
    static const QRegularExpression first(QStringLiteral("d=\"M0,0 V([0-9.e+-]+) H"));
    const QRegularExpressionMatch match = first.match(svg);
    // Zero means the text has no such path; callers must check for it before they divide by the
    // side.
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// The picture drawn by Qt's SVG renderer on white, with a quiet zone of four modules around.
QImage rasterised(const QString &svg, int side)
{
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid())
        return {};
    // A side of 400 gives a margin of 50 and a picture of 500 by 500.
    const int margin = side / 8;
    QImage image(side + 2 * margin, side + 2 * margin, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the margin is never painted by the renderer, so the
    // white has to be laid down first.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(margin, margin, side, side));
    return image;
}

// What zbarimg reads from the picture, or the error it gave.
QString decoded(const QImage &image)
{
    // The folder is deleted when this function returns, so zbarimg must have finished by then.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("code.png"));
    if (!image.save(path))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), path});
    // A program that cannot be started, runs past thirty seconds or reports failure ends here. The
    // bracketed text differs from the contents under test, so the comparison fails and shows the
    // reason.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return QStringLiteral("<zbarimg: %1>").arg(QString::fromUtf8(zbar.readAllStandardError()));
    QByteArray output = zbar.readAllStandardOutput();
    // Nothing is trimmed: a stray byte at the end would make the comparison fail.
    return QString::fromUtf8(output);
}

} // namespace

class QrSvgTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesToTheContent_data();
    void decodesToTheContent();
    void takesTheSmallestVersion_data();
    void takesTheSmallestVersion();
    void refusesWhatItCannotEncode_data();
    void refusesWhatItCannotEncode();
    void writesEachForm_data();
    void writesEachForm();
};

void QrSvgTest::decodesToTheContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("ecl");
    QTest::newRow("link") << "https://vorlane.invalid/c/AbC-12_xyz"
                          << "L";
    QTest::newRow("full link")
        << "https://vorlane.invalid/contact#eyJuYW1lIjoiQW5uYSIsIm9yZyI6IkRXRUwifQ=="
        << "M";
    // These letters take two or three bytes each in UTF-8, so the row fails if the text is encoded
    // or decoded in any other way.
    QTest::newRow("non-ASCII") << QString::fromUtf8("https://vorlane.invalid/c/Анна-Łódź-名前")
                               << "L";
    QTest::newRow("level H") << "vorlane:contact/42"
                             << "H";
}

// The code, drawn by Qt's own SVG renderer, reads back as the content in a decoder of its own.
void QrSvgTest::decodesToTheContent()
{
    QFETCH(QString, content);
    QFETCH(QString, ecl);
    QVariantMap options = optionsFor(content);
    options.insert(QStringLiteral("ecl"), ecl);
    const QString svg = QrSvg().svg(options);
    QVERIFY(!svg.isEmpty());
    const QImage image = rasterised(svg, 400);
    QVERIFY(!image.isNull());
    QCOMPARE(decoded(image), content);
}

// Tests both sides of a version's limit: 17 bytes still fit version 1, while 18 need version 2.
// Version 40 is the largest there is, so it has no row past its limit; refusesWhatItCannotEncode()
// covers that case.
void QrSvgTest::takesTheSmallestVersion_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("version");
    QTest::newRow("one byte") << 1 << 1;
    for (const int version : {1, 2, 3, 4, 5, 10, 40}) {
        QTest::addRow("full v%d", version) << capacityL(version) << version;
        if (version < 40)
            QTest::addRow("past v%d", version) << capacityL(version) + 1 << version + 1;
    }
}

// 17 + 4v modules a side, v the smallest version whose byte capacity at level L holds the
// content; a character of two UTF-8 bytes counts twice.
void QrSvgTest::takesTheSmallestVersion()
{
    QFETCH(int, bytes);
    QFETCH(int, version);
    // A lower-case letter is outside the QR alphanumeric set, so the byte mode capacities apply.
    const double side = moduleSide(QrSvg().svg(optionsFor(QString(bytes, u'a'))));
    QVERIFY(side > 0);
    // The side is read from decimal text, so the quotient is rounded to a whole number: 2000 /
    // 95.24 gives 21, which is 17 + 4 * 1.
    QCOMPARE(qRound(2000 / side), 17 + 4 * version);
    // Only an even count can be made of two-byte characters. For 32 bytes that is 16 letters,
    // which must give version 2 again; counting characters instead of bytes would give version 1.
    if (bytes % 2 == 0) {
        const double twoByteSide
            = moduleSide(QrSvg().svg(optionsFor(QString(bytes / 2, QChar(0x0416)))));
        QCOMPARE(qRound(2000 / twoByteSide), 17 + 4 * version);
    }
}

void QrSvgTest::refusesWhatItCannotEncode_data()
{
    QTest::addColumn<QVariantMap>("options");
    // An empty text means that the row expects no particular warning.
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << optionsFor(QString()) << QString();
    QTest::newRow("too long") << optionsFor(QString(capacityL(40) + 1, u'a'))
                              << "svg content too long for a QR code: 2954 bytes";
    QVariantMap level = optionsFor(QStringLiteral("x"));
    level.insert(QStringLiteral("ecl"), QStringLiteral("X"));
    QTest::newRow("unknown level") << level << "svg options out of range: \"X\" 0 2000 2000";
    QVariantMap width = optionsFor(QStringLiteral("x"));
    width.insert(QStringLiteral("width"), 0);
    // The level shown here is L although the row sets none, which pins the default that the
    // capacity tests depend on.
    QTest::newRow("no width") << width << "svg options out of range: \"L\" 0 0 2000";
}

void QrSvgTest::refusesWhatItCannotEncode()
{
    QFETCH(QVariantMap, options);
    QFETCH(QString, warning);
    // Must come before the call that warns. It also makes the test fail if the warning never
    // arrives.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(QrSvg().svg(options), QString());
    // The largest content still fits.
    QVERIFY(!QrSvg().svg(optionsFor(QString(capacityL(40), u'a'))).isEmpty());
}

// The settings are laid over the base options. Start and end pin the outer element, and the start
// also shows whether the modules are drawn as one path, as rectangles or from a definition.
void QrSvgTest::writesEachForm_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("default") << QVariantMap() << "<svg width=\"2000\" height=\"2000\"><path"
                             << "</svg>";
    QTest::newRow("view box") << QVariantMap {{QStringLiteral("container"),
                                               QStringLiteral("svg-viewbox")}}
                              << "<svg viewBox=\"0 0 2000 2000\"><path"
                              << "</svg>";
    QTest::newRow("declaration, rectangles")
        << QVariantMap {{QStringLiteral("xmlDeclaration"), true}, {QStringLiteral("join"), false}}
        << "<?xml version=\"1.0\" standalone=\"yes\"?><svg width=\"2000\" height=\"2000\"><rect"
        << "</svg>";
    QTest::newRow("defined module, pretty")
        << QVariantMap {{QStringLiteral("join"), false},
                        {QStringLiteral("predefined"), true},
                        {QStringLiteral("pretty"), true}}
        << "<svg width=\"2000\" height=\"2000\">\n  <defs><path id=\"qrmodule\""
        << "\n</svg>";
    QTest::newRow("group") << QVariantMap {{QStringLiteral("container"), QStringLiteral("g")}}
                           << "<g width=\"2000\" height=\"2000\"><path"
                           << "</g>";
    QTest::newRow("bare") << QVariantMap {{QStringLiteral("container"), QStringLiteral("none")}}
                          << "<path"
                          << "/>";
}

// Each form of the text is a picture of the same code (wrapped in an svg element where it has
// none of its own).
void QrSvgTest::writesEachForm()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QString content = QStringLiteral("https://vorlane.invalid/c/form");
    QVariantMap options = optionsFor(content);
    // Settings replace base options of the same name. The colour goes in last, so it holds for
    // each row.
    options.insert(settings);
    options.insert(QStringLiteral("color"), QStringLiteral("#102030"));
    QString svg = QrSvg().svg(options);
    QVERIFY2(svg.startsWith(start), qPrintable(svg.left(120)));
    QVERIFY(svg.endsWith(end));
    QVERIFY(svg.contains(QStringLiteral("fill:#102030;")));
    // The group and bare forms are only fragments, which the renderer cannot load as a document.
    if (!svg.contains(QStringLiteral("<svg")))
        svg = QStringLiteral("<svg width=\"2000\" height=\"2000\">%1</svg>").arg(svg);
    // The view box form states no size of its own, so the size the other forms have is added
    // before drawing.
    if (svg.contains(QStringLiteral("viewBox")) && !svg.contains(QStringLiteral("width=\"2000\"")))
        svg.replace(QStringLiteral("<svg "),
                    QStringLiteral("<svg width=\"2000\" height=\"2000\" "));
    QCOMPARE(decoded(rasterised(svg, 400)), content);
}

VORLANE_GUI_TEST_MAIN(QrSvgTest)
#include "QrSvgTest.moc"
