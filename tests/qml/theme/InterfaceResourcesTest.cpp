// The pictures and fonts the module serves: every picture of the picture table readable at its
// size, icons in one colour with the attribute a recolouring changes, the licences beside them,
// the nine Inter weights, and Arabic and emoji text drawn by the fallback fonts.
#include "program/InterfaceFont.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImageReader>
#include <QRawFont>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QXmlStreamReader>

namespace {

struct Picture
{
    QString file;
    QString set;
    QString source;
};

QList<Picture> pictureTable()
{
    QFile table(QStringLiteral(VORLANE_SOURCE_ROOT "/resources/images/icons.tsv"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("no picture table");
    QList<Picture> pictures;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList columns = line.split(QLatin1Char('\t'));
        pictures.append({columns.value(0), columns.value(1), columns.value(2)});
    }
    return pictures;
}

// The size a picture's folder names (icon/<size>/...), or an invalid size.
QSize namedSize(const QString &file)
{
    static const QRegularExpression folder(QStringLiteral("^icon/(\\d+)/"));
    const QRegularExpressionMatch match = folder.match(file);
    if (!match.hasMatch())
        return {};
    const int size = match.captured(1).toInt();
    return {size, size};
}

// What the painted attributes of an SVG hold: the colours other than "none", and whether a
// path carries both a stroke and a fill or neither.
struct Paint
{
    QSet<QString> colours;
    int pathsWithBothOrNeither = 0;
};

Paint paintOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    Paint paint;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const char *name : {"fill", "stroke"}) {
            const QString value = attributes.value(QLatin1String(name)).toString();
            if (!value.isEmpty() && value != QLatin1String("none"))
                paint.colours.insert(value);
        }
        if (xml.name() == QLatin1String("path")
            && attributes.hasAttribute(QLatin1String("fill"))
                == attributes.hasAttribute(QLatin1String("stroke")))
            ++paint.pathsWithBothOrNeither;
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return paint;
}

} // namespace

class InterfaceResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("source");
        for (const Picture &picture : pictureTable())
            QTest::newRow(qPrintable(picture.file))
                << picture.file << picture.set << picture.source;
    }

    // Each picture reads at the size its folder names; icons of the set draw in one colour on
    // transparent, each path painted by its stroke or by its fill alone, so that a tint or the
    // vector item's recolouring covers the whole picture. The composed tiles, maps and logos
    // keep their own colours (documents show them untinted).
    void pictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, set);
        QFETCH(QString, source);
        const QString path = QStringLiteral(":/images/") + file;
        QImageReader reader(path);
        const QSize size = reader.size();
        QVERIFY2(size.isValid() && !size.isEmpty(), qPrintable(reader.errorString()));
        if (namedSize(file).isValid())
            QCOMPARE(size, namedSize(file));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        if (!file.endsWith(QLatin1String(".svg")))
            return;
        const Paint paint = paintOf(path);
        QVERIFY(!paint.colours.isEmpty());
        static const QStringList ownColours {QStringLiteral("tile"), QStringLiteral("map"),
                                             QStringLiteral("logo"), QStringLiteral("wordmark")};
        if (!ownColours.contains(source.section(QLatin1Char(':'), 0, 0)))
            QVERIFY2(paint.colours.size() == 1, qPrintable(paint.colours.values().join(u' ')));
        if (set != QLatin1String("composed")) {
            QCOMPARE(paint.pathsWithBothOrNeither, 0);
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        }
    }

    void licences_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("icon set") << ":/images/LICENSE"
                                  << "MIT License";
        QTest::newRow("Inter") << ":/fonts/LICENSE"
                               << "OFL-1.1";
    }

    void licences()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(text));
    }

    // The nine files are the weights Thin to Black of the family Inter, each under its name,
    // stored uncompressed so that installing them copies none.
    void fontFiles()
    {
        const QStringList files = interfacefont::files();
        QCOMPARE(files.size(), 9);
        for (const QString &name : files) {
            QCOMPARE(QResource(name).compressionAlgorithm(), QResource::NoCompression);
            QFile file(name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray data = file.readAll();
            const QRawFont font(data, 16);
            QVERIFY2(font.isValid(), qPrintable(name));
            QCOMPARE(font.familyName(), QStringLiteral("Inter"));
            QCOMPARE(font.style(), QFont::StyleNormal);
            const QString weight
                = name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0);
            QCOMPARE(font.styleName().remove(QLatin1Char(' ')), weight);
            const int id = QFontDatabase::addApplicationFontFromData(data);
            QCOMPARE(QFontDatabase::applicationFontFamilies(id).value(0), QStringLiteral("Inter"));
        }
    }

    void installsTheDefaultFamily()
    {
        const int size = QGuiApplication::font().pointSize();
        QVERIFY(interfacefont::install());
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Inter"));
        QCOMPARE(QGuiApplication::font().pointSize(), size);
        for (const char *style : {"Thin", "Regular", "Semi Bold", "Black"})
            QVERIFY2(QFontDatabase::styles(QStringLiteral("Inter")).contains(QLatin1String(style)),
                     style);
    }

    // Text Inter lacks is drawn by the fallback font meant for it, whatever the desktop's own
    // fallback order says (DejaVu Sans comes first there, with monochrome emoji): no glyph is
    // the missing-glyph box.
    void fallbackText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("families");
        const QString inter = QStringLiteral("Inter");
        const QString arabic = QStringLiteral("Noto Sans Arabic");
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم، كيف حالك؟")
                                << QStringList {arabic, inter};
        QTest::newRow("Arabic with digits and Latin")
            << QStringLiteral("رسالة ١٢٣ Vorlane") << QStringList {arabic, inter};
        QTest::newRow("Russian") << QStringLiteral("Привет, мир") << QStringList {inter};
        QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F44D\U0001F3FD")
                               << QStringList {QStringLiteral("Noto Color Emoji")};
    }

    void fallbackText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, families);
        QVERIFY(interfacefont::install());
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(16);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            QVERIFY(!glyphs.isEmpty());
            QVERIFY2(!glyphs.contains(0), qPrintable(run.rawFont().familyName()));
            QVERIFY2(families.contains(run.rawFont().familyName()),
                     qPrintable(run.rawFont().familyName()));
        }
    }
};

VORLANE_GUI_TEST_MAIN(InterfaceResourcesTest)

#include "InterfaceResourcesTest.moc"
