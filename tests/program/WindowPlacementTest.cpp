// Where a main window without stored geometry opens: the default instance's and another's
// side by side, each inside the screen's available area with room for its frame.
#include "program/WindowPlacement.h"

#include "support/TestMain.h"

#include <QTest>

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void instanceSlots_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("slot");
        QTest::newRow("default") << QStringLiteral("VorlaneDesktop") << 0;
        QTest::newRow("bare name") << QStringLiteral("Vorlane") << 0;
        QTest::newRow("second") << QStringLiteral("VorlaneDesktopSecond") << 1;
        QTest::newRow("any other") << QStringLiteral("Alpha") << 1;
    }

    void instanceSlots()
    {
        QFETCH(QString, key);
        QTEST(windowplacement::slotOf(key), "slot");
    }

    void geometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        const QSize size(960, 600);
        // Two framed windows (962 by 633) do not quite fit 1920 side by side: the second at the
        // right edge, over the first's right border, both centred in height.
        QTest::newRow("1920 by 1080") << QRect(0, 0, 1920, 1080) << QRect(QPoint(1, 255), size)
                                      << QRect(QPoint(959, 255), size);
        QTest::newRow("a panel above") << QRect(0, 40, 1920, 1040) << QRect(QPoint(1, 275), size)
                                       << QRect(QPoint(959, 275), size);
        QTest::newRow("wide") << QRect(0, 0, 2560, 1440) << QRect(QPoint(319, 435), size)
                              << QRect(QPoint(1281, 435), size);
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 800) << QRect(QPoint(1921, 115), size)
            << QRect(QPoint(2239, 115), size);
        // Shrunk to the area, never below the minimum size.
        QTest::newRow("small") << QRect(0, 0, 800, 600) << QRect(1, 32, 798, 567)
                               << QRect(1, 32, 798, 567);
        QTest::newRow("tiny") << QRect(0, 0, 640, 480) << QRect(1, 32, 747, 520)
                              << QRect(1, 32, 747, 520);
    }

    void geometry()
    {
        QFETCH(QRect, available);
        const QSize size(960, 600);
        const QSize minimum(747, 520);
        QTEST(windowplacement::firstGeometry(available, size, minimum, 0), "first");
        QTEST(windowplacement::firstGeometry(available, size, minimum, 1), "second");
    }
};

VORLANE_TEST_MAIN(WindowPlacementTest)

#include "WindowPlacementTest.moc"
