// Every SVG picture under resources/images, drawn the two ways the interface draws them (the
// VectorImage item, and Qt Quick's image with a source size, as ColorizedImage and the icon
// buttons do) in windows at device pixel ratios 1 and 2, against librsvg's rsvg-convert at the
// same number of pixels.

#include "quickitems/VectorImage.h"

#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two offscreen screens, the second at twice the pixels of the first: one window on each draws
// at ratio 1 and 2 in one process. Set before the application object reads them.
struct TwoRatioScreens
{
    TwoRatioScreens()
    {
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" VORLANE_TESTS_DIR "/support/offscreen-two-ratios.json");
        qputenv("QT_SCREEN_SCALE_FACTORS", "1;2");
    }
};

class TwoRatioApplication : private TwoRatioScreens, public QGuiApplication
{
public:
    TwoRatioApplication(int &argc, char **argv) : QGuiApplication(argc, argv) { }
};

// How far a drawn pixel may be from librsvg's. The two rasterisers compute edge coverage
// differently (Qt's raster engine and cairo flatten curves and sample coverage each their own
// way), so an edge pixel may differ by much of its range, but neither moves an edge by a whole
// pixel. A pixel therefore matches when it is within kChannelTolerance of the reference at the
// same place or at one of its eight neighbours, and each reference pixel likewise in the drawing:
// both ways, so that a missing stroke fails as surely as an extra one. The share of pixels
// matched by neither, over the pixels the picture inks, must stay under kMissTolerance. Measured
// on these pictures: every one misses no pixel at either ratio (at a tolerance of 64 the worst
// misses 1.2 %), while a picture drawn from the wrong box misses 11 % or more (the least, a
// 16 px icon cropped to its top-left 16 units of 24).
constexpr int kChannelTolerance = 96;
constexpr double kMissTolerance = 0.02;

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Pixels of one image that no pixel of the other matches at or next to their place.
int misses(const QImage &one, const QImage &other)
{
    int count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb pixel = one.pixel(x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const QPoint near(x + dx, y + dy);
                    matched = other.rect().contains(near)
                        && channelDistance(pixel, other.pixel(near)) <= kChannelTolerance;
                }
            }
            count += matched ? 0 : 1;
        }
    }
    return count;
}

// Pixels that differ from the background: what the picture draws.
int inked(const QImage &image, QRgb background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += channelDistance(image.pixel(x, y), background) > kChannelTolerance ? 1 : 0;
    return count;
}

QImage over(const QImage &picture, QColor background)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    return out;
}

struct Picture
{
    QString name; // below resources/images
    QSize size; // declared, in logical pixels
    QImage reference[2]; // rsvg-convert at ratio 1 and 2
};

enum class Path { VectorItem, SizedImage };

} // namespace

Q_DECLARE_METATYPE(Path)

class IconPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesIndependentRenderer_data();
    void matchesIndependentRenderer();

private:
    QImage renderReference(const QString &file, int ratio);

    QDir m_images {QStringLiteral(VORLANE_TESTS_DIR "/../resources/images")};
    QTemporaryDir m_work;
    // Where the pictures that differ are written, below the test's working folder.
    QDir m_differences {QDir::current().filePath(u"icon-differences"_s)};
    QList<Picture> m_pictures;
};

QImage IconPicturesTest::renderReference(const QString &file, int ratio)
{
    const QString out = m_work.filePath(u"reference.png"_s);
    QProcess rsvg;
    rsvg.start(u"rsvg-convert"_s,
               {u"--zoom"_s, QString::number(ratio), u"--format"_s, u"png"_s, u"--output"_s, out,
                m_images.filePath(file)});
    if (!rsvg.waitForFinished(30000) || rsvg.exitStatus() != QProcess::NormalExit
        || rsvg.exitCode() != 0) {
        qWarning("rsvg-convert failed on %s: %s", qPrintable(file),
                 rsvg.readAllStandardError().constData());
        return {};
    }
    return QImage(out).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void IconPicturesTest::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"rsvg-convert"_s).isEmpty(),
             "rsvg-convert (Debian's librsvg2-bin) is needed: scripts/install-deps.sh installs it");
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens().at(1)->devicePixelRatio(), 2.0);
    QVERIFY(m_work.isValid());
    QVERIFY(m_differences.removeRecursively() && m_differences.mkpath(u"."_s));
    QDirIterator files(m_images.path(), {u"*.svg"_s}, QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (files.hasNext())
        names << m_images.relativeFilePath(files.next());
    names.sort();
    QVERIFY(names.size() > 100);
    for (const QString &name : std::as_const(names)) {
        Picture picture {name, {}, {renderReference(name, 1), renderReference(name, 2)}};
        QVERIFY2(!picture.reference[0].isNull() && !picture.reference[1].isNull(),
                 qPrintable(name));
        picture.size = picture.reference[0].size();
        QCOMPARE(picture.reference[1].size(), picture.size * 2);
        m_pictures << picture;
    }
}

void IconPicturesTest::matchesIndependentRenderer_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("ratio");
    QTest::newRow("vector image, 1x") << Path::VectorItem << 1;
    QTest::newRow("vector image, 2x") << Path::VectorItem << 2;
    QTest::newRow("image with source size, 1x") << Path::SizedImage << 1;
    QTest::newRow("image with source size, 2x") << Path::SizedImage << 2;
}

// Each picture in a cell of its declared size in one window, grabbed over white and over black
// (so that neither a white nor a black part hides), every cell against the reference.
void IconPicturesTest::matchesIndependentRenderer()
{
    QFETCH(Path, path);
    QFETCH(int, ratio);

    QQmlEngine engine;
    QQmlComponent sizedImage(&engine);
    // Not cached: Qt's pixmap cache keeps pictures no item holds to the end of the program, where
    // the leak check would count them.
    sizedImage.setData("import QtQuick.Controls.impl\nColorImage { cache: false }\n", QUrl());
    QVERIFY2(sizedImage.isReady(), qPrintable(sizedImage.errorString()));

    QQuickWindow window;
    window.setScreen(QGuiApplication::screens().at(ratio - 1));
    window.setPosition(window.screen()->geometry().topLeft());
    constexpr int kGap = 4;
    constexpr int kRowWidth = 1200;
    QList<QRect> cells;
    QPoint at(kGap, kGap);
    int rowHeight = 0;
    for (const Picture &picture : std::as_const(m_pictures)) {
        if (at.x() + picture.size.width() + kGap > kRowWidth) {
            at = QPoint(kGap, at.y() + rowHeight + kGap);
            rowHeight = 0;
        }
        const QRect cell(at, picture.size);
        cells << cell;
        at.rx() += cell.width() + kGap;
        rowHeight = std::max(rowHeight, cell.height());

        const QUrl source = QUrl::fromLocalFile(m_images.filePath(picture.name));
        // In the window before the source is set, so each loads at the window's ratio (as a
        // document's items do), not at the largest ratio of the screens.
        QQuickItem *item = path == Path::VectorItem
            ? new VectorImage
            : qobject_cast<QQuickItem *>(sizedImage.create());
        QVERIFY(item);
        item->setParentItem(window.contentItem());
        item->setParent(window.contentItem());
        item->setPosition(cell.topLeft());
        item->setSize(cell.size());
        if (path == Path::SizedImage)
            item->setProperty("sourceSize", picture.size);
        item->setProperty("source", source);
    }
    window.resize(kRowWidth, at.y() + rowHeight + kGap);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.effectiveDevicePixelRatio(), qreal(ratio));

    QImage grabbed[2];
    const QColor backgrounds[2] = {Qt::white, Qt::black};
    for (int i = 0; i < 2; ++i) {
        window.setColor(backgrounds[i]);
        grabbed[i] = window.grabWindow();
        QCOMPARE(grabbed[i].size(), window.size() * ratio);
    }

    QStringList failures;
    for (int p = 0; p < m_pictures.size(); ++p) {
        const Picture &picture = m_pictures.at(p);
        const QRect pixels(cells.at(p).topLeft() * ratio, cells.at(p).size() * ratio);
        double worst = 0;
        QImage drawn[2];
        QImage reference[2];
        for (int i = 0; i < 2; ++i) {
            drawn[i] = grabbed[i].copy(pixels).convertToFormat(QImage::Format_RGB32);
            reference[i] = over(picture.reference[ratio - 1], backgrounds[i]);
            const int ink = std::max(inked(reference[i], backgrounds[i].rgb()), 1);
            const int missed
                = std::max(misses(drawn[i], reference[i]), misses(reference[i], drawn[i]));
            worst = std::max(worst, double(missed) / ink);
        }
        if (worst <= kMissTolerance)
            continue;
        failures << u"%1 (%2 %)"_s.arg(picture.name).arg(worst * 100, 0, 'f', 1);
        // Both drawings side by side, over white and over black, for a look.
        QImage pair(pixels.width() * 2 + 1, pixels.height() * 2 + 1, QImage::Format_RGB32);
        pair.fill(Qt::red);
        QPainter painter(&pair);
        for (int i = 0; i < 2; ++i) {
            painter.drawImage(0, i * (pixels.height() + 1), drawn[i]);
            painter.drawImage(pixels.width() + 1, i * (pixels.height() + 1), reference[i]);
        }
        const QString name = QString::fromLatin1(QTest::currentDataTag()) + u' ' + picture.name;
        pair.save(m_differences.filePath(QString(name).replace(u'/', u'_') + u".png"_s));
    }
    // The software renderer frees the nodes of items that went (with their pictures) only at its
    // next frame; without one they outlive the window.
    qDeleteAll(window.contentItem()->childItems());
    window.grabWindow();
    QVERIFY2(failures.isEmpty(),
             qPrintable(u"%1 of %2 pictures differ from librsvg's (drawn and librsvg's side by "
                        "side in %3): %4"_s.arg(failures.size())
                            .arg(m_pictures.size())
                            .arg(m_differences.path(), failures.join(u", "_s))));
}

VORLANE_TEST_MAIN_WITH(IconPicturesTest, TwoRatioApplication)
#include "IconPicturesTest.moc"
