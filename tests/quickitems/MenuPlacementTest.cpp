// Where a menu window goes, on the offscreen platform's three screens of
// tests/support/offscreen-screens.json: middle (0,0 1920x1080, the primary: the platform orders
// its screens by name), left (-1920,0 1920x1080) and right (1920,100 1280x800). The window is
// 190x174, a menu of 150x134 with a margin of 20 on each side.
#include "quickitems/MenuPlacement.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class MenuPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void followsTheWindowSize();
    void compositingOffscreen();
};

void MenuPlacementTest::initTestCase()
{
    MenuPlacement::useApplication(qGuiApp);
    QCOMPARE(QGuiApplication::screens().size(), 3);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
}

void MenuPlacementTest::placement_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("upward");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("fitsBelow");
    QTest::addColumn<QRect>("area");

    const QRect middle(0, 0, 1920, 1080);
    const QRect left(-1920, 0, 1920, 1080);
    const QRect right(1920, 100, 1280, 800);
    // The menu's top-left corner on the point: the window one margin up and left of it.
    QTest::newRow("open") << QPointF(100, 100) << false << false << QPoint(80, 80) << true
                          << middle;
    QTest::newRow("fractions dropped")
        << QPointF(100.7, 100.2) << false << false << QPoint(80, 80) << true << middle;
    // The window's right edge one margin short of the screen's.
    QTest::newRow("right edge") << QPointF(1850, 100) << false << false << QPoint(1710, 80) << true
                                << middle;
    QTest::newRow("just fits") << QPointF(1730, 100) << false << false << QPoint(1710, 80) << true
                               << middle;
    // Low on the screen: the owner opens upward, the menu's bottom edge on the point.
    QTest::newRow("low") << QPointF(100, 1000) << false << false << QPoint(80, 980) << false
                         << middle;
    QTest::newRow("low, upward") << QPointF(100, 1000) << false << true << QPoint(80, 846) << false
                                 << middle;
    QTest::newRow("just fits below")
        << QPointF(100, 906) << false << false << QPoint(80, 886) << true << middle;
    QTest::newRow("upward though it fits")
        << QPointF(100, 500) << false << true << QPoint(80, 346) << true << middle;
    // A screen left of the primary one: clamped to its own right edge, at x 0.
    QTest::newRow("left screen") << QPointF(-100, 100) << false << false << QPoint(-210, 80) << true
                                 << left;
    QTest::newRow("left screen, its left edge")
        << QPointF(-1920, 100) << false << false << QPoint(-1940, 80) << true << left;
    QTest::newRow("right screen, low")
        << QPointF(2000, 850) << false << false << QPoint(1980, 830) << false << right;
    QTest::newRow("right screen, its right edge")
        << QPointF(3150, 300) << false << false << QPoint(2990, 280) << true << right;
    // Under no screen: the primary screen's area holds it.
    QTest::newRow("gap") << QPointF(2000, 50) << false << false << QPoint(1710, 30) << true
                         << middle;
    // Right to left: the menu's right edge on the point; the window's left edge one margin
    // inside the screen's.
    QTest::newRow("mirrored") << QPointF(500, 100) << true << false << QPoint(330, 80) << true
                              << middle;
    QTest::newRow("mirrored, left edge")
        << QPointF(50, 100) << true << false << QPoint(20, 80) << true << middle;
    QTest::newRow("mirrored, left screen's left edge")
        << QPointF(-1880, 100) << true << false << QPoint(-1900, 80) << true << left;
    QTest::newRow("mirrored, right edge")
        << QPointF(1919, 100) << true << false << QPoint(1749, 80) << true << middle;
}

void MenuPlacementTest::placement()
{
    QFETCH(QPointF, point);
    QFETCH(bool, mirrored);
    QFETCH(bool, upward);
    QFETCH(QPoint, position);
    QFETCH(bool, fitsBelow);
    QFETCH(QRect, area);
    MenuPlacement placement;
    placement.setSize(QSizeF(190, 174));
    placement.setMargin(QPointF(20, 20));
    placement.setMirrored(mirrored);
    placement.setUpward(upward);
    placement.setPoint(point);
    QCOMPARE(placement.area(), area);
    QCOMPARE(placement.position(), position);
    QCOMPARE(placement.fitsBelow(), fitsBelow);
}

// Items shown while the menu is open grow the window: opened upward, the menu's bottom edge
// stays on the point; a window that no longer fits below says so.
void MenuPlacementTest::followsTheWindowSize()
{
    MenuPlacement placement;
    placement.setMargin(QPointF(20, 20));
    placement.setSize(QSizeF(190, 174));
    placement.setPoint(QPointF(100, 900));
    QSignalSpy fits(&placement, &MenuPlacement::fitsBelowChanged);
    QSignalSpy moved(&placement, &MenuPlacement::positionChanged);
    QVERIFY(placement.fitsBelow());
    placement.setSize(QSizeF(190, 208));
    QCOMPARE(fits.size(), 1);
    QCOMPARE(moved.size(), 0);
    QVERIFY(!placement.fitsBelow());
    placement.setUpward(true);
    QCOMPARE(placement.position(), QPoint(80, 712));
    placement.setSize(QSizeF(190, 242));
    QCOMPARE(placement.position(), QPoint(80, 678));
    QCOMPARE(placement.position().y() + 242 - 20, 900);
    placement.setSize(QSizeF(190, 242)); // no change, no signal
    QCOMPARE(moved.size(), 2);
    // Upward changes the place alone, never whether the window fits below.
    QCOMPARE(fits.size(), 1);
}

void MenuPlacementTest::compositingOffscreen()
{
    // Offscreen windows are images: their transparent pixels stay transparent.
    QVERIFY(MenuPlacement::compositingActive(qGuiApp));
    QVERIFY(MenuPlacement().compositing());
}

VORLANE_GUI_TEST_MAIN(MenuPlacementTest)
#include "MenuPlacementTest.moc"
