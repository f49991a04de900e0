// The painted shadow of a rounded rectangle: how it fades across the rectangle's edge, its
// rounded corners and its colour.

#include "quickitems/RoundedShadow.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QTest>

namespace {

const QColor kShadow(10, 20, 30, 128);

} // namespace

class RoundedShadowTest : public QObject
{
    Q_OBJECT

private slots:
    // A 100 x 60 rectangle with a 20 px blur in a 140 x 100 picture: the shadow's colour in
    // the middle, half of it on the edge, next to nothing at the picture's border, falling
    // steadily outwards; the same on every side.
    void fadesAcrossTheEdge()
    {
        const QImage image = RoundedShadow::shadowImage(QSize(140, 100), 8, 20, kShadow);
        QCOMPARE(image.size(), QSize(140, 100));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        const int y = 50;
        QCOMPARE(qAlpha(image.pixel(70, y)), 128);
        // The edge lies between pixels 19 and 20.
        QVERIFY(qAbs(qAlpha(image.pixel(19, y)) + qAlpha(image.pixel(20, y)) - 128) <= 6);
        QVERIFY(qAlpha(image.pixel(0, y)) <= 4);
        for (int x = 1; x < 70; ++x)
            QVERIFY2(qAlpha(image.pixel(x, y)) >= qAlpha(image.pixel(x - 1, y)),
                     qPrintable(QString::number(x)));
        QVERIFY(qAlpha(image.pixel(10, y)) < qAlpha(image.pixel(30, y)));
        for (int x = 0; x < 70; ++x)
            QCOMPARE(image.pixel(x, y), image.pixel(139 - x, y));
        QCOMPARE(image.pixel(70, 5), image.pixel(70, 94));
    }

    // Round corners weaken the shadow out at the corner, not along the sides.
    void cornersFollowTheRadius()
    {
        const QImage square = RoundedShadow::shadowImage(QSize(140, 100), 0, 20, kShadow);
        const QImage round = RoundedShadow::shadowImage(QSize(140, 100), 30, 20, kShadow);
        QVERIFY(qAlpha(round.pixel(22, 22)) + 20 < qAlpha(square.pixel(22, 22)));
        QCOMPARE(qAlpha(round.pixel(10, 50)), qAlpha(square.pixel(10, 50)));
    }

    // Premultiplied: each channel the colour's share of the alpha.
    void keepsTheColour()
    {
        const QImage image = RoundedShadow::shadowImage(QSize(60, 60), 4, 10, kShadow);
        const QColor middle = QColor::fromRgba(qUnpremultiply(image.pixel(30, 30)));
        QCOMPARE(middle, kShadow);
        const QColor edge = QColor::fromRgba(qUnpremultiply(image.pixel(5, 30)));
        QVERIFY(qAbs(edge.red() - kShadow.red()) <= 8 && qAbs(edge.blue() - kShadow.blue()) <= 8);
    }

    // Without a blur, an antialiased rectangle: full inside, nothing outside.
    void noBlurGivesTheRectangle()
    {
        const QImage image = RoundedShadow::shadowImage(QSize(20, 10), 0, 0, kShadow);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 128);
        QCOMPARE(qAlpha(image.pixel(19, 9)), 128);
        QVERIFY(RoundedShadow::shadowImage(QSize(), 0, 10, kShadow).isNull());
    }
};

VORLANE_GUI_TEST_MAIN(RoundedShadowTest)
#include "RoundedShadowTest.moc"
