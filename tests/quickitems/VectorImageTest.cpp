// The SVG item: recolouring of the chosen attributes, status changes, and the pixels it paints at
// device pixel ratios 1 and 2 (in a window of the offscreen platform, and into a 2x image as the
// scene graph's painted items are): the document's own view box fitted into the item.

#include "quickitems/VectorImage.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 20 x 20: left half a red filled path, right half a path with a blue stroke and no fill
// attribute, and a green rectangle at the bottom right.
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">\n"
                        "  <path fill=\"#ff0000\" d=\"M0 0h10v20h-10z\"/>\n"
                        "  <path stroke=\"#0000ff\" stroke-width=\"4\" d=\"M14 0v12\"/>\n"
                        "  <rect fill=\"#00ff00\" x=\"12\" y=\"15\" width=\"8\" height=\"5\"/>\n"
                        "</svg>\n";

// Declared 16 x 16, drawn in a 24-unit box, as the icon set's files are: a red square in the box's
// top-left quarter and a blue one in its bottom-right quarter.
const QByteArray kBoxedSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                             "viewBox=\"0 0 24 24\">\n"
                             "  <path fill=\"#ff0000\" d=\"M0 0h12v12h-12z\"/>\n"
                             "  <path fill=\"#0000ff\" d=\"M12 12h12v12h-12z\"/>\n"
                             "</svg>\n";

// Exposes the ratio change the window sends.
class TestVectorImage : public VectorImage
{
public:
    void setRatio(qreal ratio)
    {
        ItemChangeData data(ratio);
        itemChange(ItemDevicePixelRatioHasChanged, data);
    }
};

// What the item paints at its size (20 x 20 unless set) into an image of the ratio: the painter
// is in item units, scaled by the ratio, as the scene graph's painted-item nodes hand it over.
QImage paintAt(TestVectorImage &item, qreal ratio)
{
    item.setRatio(ratio);
    if (item.size().isEmpty())
        item.setSize(QSizeF(20, 20));
    const QSize size = (item.size() * ratio).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(ratio, ratio);
    item.paint(&painter);
    return image;
}

} // namespace

class VectorImageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recolouring_data();
    void recolouring();
    void nodesWithoutColourKeepThePicture();
    void statusFollowsSource();
    void paintsAtTwiceTheRatio();
    void fitsItsViewBoxIntoTheItem_data();
    void fitsItsViewBoxIntoTheItem();
    void drawsInWindow();

private:
    QTemporaryDir m_dir;
    QUrl m_url;
};

void VectorImageTest::initTestCase()
{
    const QString path = m_dir.filePath(u"icon.svg"_s);
    QVERIFY(writeFile(path, kSvg));
    m_url = QUrl::fromLocalFile(path);
}

void VectorImageTest::recolouring_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QColor>("fill"); // at (5, 10)
    QTest::addColumn<QColor>("stroke"); // at (14, 5)
    QTest::addColumn<QColor>("rect"); // at (16, 18)
    QTest::newRow("as drawn") << QString() << QStringList {u"path/fill"_s} << QColor(Qt::red)
                              << QColor(Qt::blue) << QColor(Qt::green);
    QTest::newRow("path fill") << u"#ff00ff"_s << QStringList {u"path/fill"_s}
                               << QColor(Qt::magenta) << QColor(Qt::blue) << QColor(Qt::green);
    QTest::newRow("stroke and fill")
        << u"#ffff00"_s << QStringList {u"path/stroke"_s, u"path/fill"_s} << QColor(Qt::yellow)
        << QColor(Qt::yellow) << QColor(Qt::green);
    QTest::newRow("rect") << u"#000000"_s << QStringList {u"rect/fill"_s} << QColor(Qt::red)
                          << QColor(Qt::blue) << QColor(Qt::black);
}

void VectorImageTest::recolouring()
{
    QFETCH(QString, color);
    QFETCH(QStringList, nodes);
    QFETCH(QColor, fill);
    QFETCH(QColor, stroke);
    QFETCH(QColor, rect);
    TestVectorImage item;
    item.setColoredNodes(nodes);
    item.setSource(m_url);
    item.setColor(color);
    QCOMPARE(item.status(), VectorImage::Ready);
    const QImage image = paintAt(item, 1);
    QCOMPARE(image.pixelColor(5, 10), fill);
    QCOMPARE(image.pixelColor(14, 5), stroke);
    QCOMPARE(image.pixelColor(16, 18), rect);
    QCOMPARE(image.pixelColor(16, 13), QColor(Qt::white)); // nothing drawn there
}

// Nodes named after the picture loaded, and no colour: the picture keeps its own colours.
void VectorImageTest::nodesWithoutColourKeepThePicture()
{
    TestVectorImage item;
    item.setSource(m_url);
    item.setColoredNodes({u"path/stroke"_s, u"path/fill"_s});
    QCOMPARE(item.status(), VectorImage::Ready);
    const QImage image = paintAt(item, 1);
    QCOMPARE(image.pixelColor(5, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(14, 5), QColor(Qt::blue));
    item.setColor(u"#ffff00"_s);
    item.setColor(QString());
    QCOMPARE(paintAt(item, 1).pixelColor(5, 10), QColor(Qt::red));
}

void VectorImageTest::statusFollowsSource()
{
    TestVectorImage item;
    QSignalSpy status(&item, &VectorImage::statusChanged);
    QSignalSpy source(&item, &VectorImage::sourceChanged);
    item.setSource(m_url);
    QCOMPARE(item.status(), VectorImage::Ready);
    item.setSource(m_url);
    QCOMPARE(source.count(), 1);
    QSignalSpy colour(&item, &VectorImage::colorChanged);
    item.setColor(u"#123456"_s);
    item.setColor(u"#123456"_s);
    QCOMPARE(colour.count(), 1);

    status.clear();
    item.setSource(QUrl());
    QCOMPARE(item.status(), VectorImage::Null);
    QCOMPARE(status.count(), 1);
    QCOMPARE(paintAt(item, 1).pixelColor(5, 10), QColor(Qt::white));

    const QString broken = m_dir.filePath(u"broken.svg"_s);
    writeFile(broken, "<svg");
    item.setSource(QUrl::fromLocalFile(broken));
    QCOMPARE(item.status(), VectorImage::Error);
    item.setSource(QUrl::fromLocalFile(m_dir.filePath(u"missing.svg"_s)));
    QCOMPARE(item.status(), VectorImage::Error);
    item.setSource(m_url);
    QCOMPARE(item.status(), VectorImage::Ready);
}

void VectorImageTest::paintsAtTwiceTheRatio()
{
    TestVectorImage item;
    item.setSource(m_url);
    const QImage one = paintAt(item, 1);
    const QImage two = paintAt(item, 2);
    QCOMPARE(two.size(), QSize(40, 40));
    // The same picture, twice as many pixels: every pixel of the 1x image is the colour of the
    // four pixels it became, away from the edges where antialiasing differs.
    for (const QPoint point : {QPoint(5, 10), QPoint(14, 5), QPoint(16, 18), QPoint(16, 13),
                               QPoint(2, 2), QPoint(18, 16)}) {
        QCOMPARE(two.pixelColor(point * 2), one.pixelColor(point));
        QCOMPARE(two.pixelColor(point * 2 + QPoint(1, 1)), one.pixelColor(point));
    }
}

void VectorImageTest::fitsItsViewBoxIntoTheItem_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("ratio");
    // Where the picture's 24-unit box lands in the item, in item units.
    QTest::addColumn<QRectF>("box");
    QTest::newRow("declared size, 1x") << QSizeF(16, 16) << 1.0 << QRectF(0, 0, 16, 16);
    QTest::newRow("declared size, 2x") << QSizeF(16, 16) << 2.0 << QRectF(0, 0, 16, 16);
    QTest::newRow("larger, 2x") << QSizeF(40, 40) << 2.0 << QRectF(0, 0, 40, 40);
    // The aspect ratio kept, the picture centred across the longer side.
    QTest::newRow("wide, 1x") << QSizeF(48, 24) << 1.0 << QRectF(12, 0, 24, 24);
    QTest::newRow("tall, 2x") << QSizeF(16, 32) << 2.0 << QRectF(0, 8, 16, 16);
}

// A picture whose view box is not its declared size, painted whole into the item's rectangle at
// either ratio: red in the box's top-left quarter, blue in its bottom-right, nothing outside it.
void VectorImageTest::fitsItsViewBoxIntoTheItem()
{
    QFETCH(QSizeF, size);
    QFETCH(qreal, ratio);
    QFETCH(QRectF, box);
    const QString path = m_dir.filePath(u"boxed.svg"_s);
    QVERIFY(writeFile(path, kBoxedSvg));
    TestVectorImage item;
    item.setSource(QUrl::fromLocalFile(path));
    item.setSize(size);
    const QImage image = paintAt(item, ratio);
    QCOMPARE(image.size(), (size * ratio).toSize());
    const auto at = [&](qreal fx, qreal fy) {
        const QPointF point = box.topLeft() + QPointF(fx * box.width(), fy * box.height());
        return image.pixelColor((point * ratio).toPoint());
    };
    QCOMPARE(at(0.1, 0.1), QColor(Qt::red));
    QCOMPARE(at(0.4, 0.4), QColor(Qt::red));
    QCOMPARE(at(0.6, 0.6), QColor(Qt::blue));
    QCOMPARE(at(0.9, 0.9), QColor(Qt::blue));
    QCOMPARE(at(0.9, 0.1), QColor(Qt::white));
    QCOMPARE(at(0.1, 0.9), QColor(Qt::white));
    if (box.left() > 0)
        QCOMPARE(image.pixelColor(0, image.height() / 2), QColor(Qt::white));
    if (box.top() > 0)
        QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(Qt::white));
}

void VectorImageTest::drawsInWindow()
{
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(20, 20);
    auto *item = new VectorImage(window.contentItem());
    item->setSize(QSizeF(20, 20));
    item->setColor(u"#00ffff"_s);
    item->setSource(m_url);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage grabbed = window.grabWindow();
    QCOMPARE(grabbed.size(), QSize(20, 20) * window.effectiveDevicePixelRatio());
    QCOMPARE(grabbed.pixelColor(5, 10), QColor(Qt::cyan));
    QCOMPARE(grabbed.pixelColor(16, 18), QColor(Qt::green));
}

VORLANE_GUI_TEST_MAIN(VectorImageTest)
#include "VectorImageTest.moc"
