// The shaped picture on the software scene graph (a window of the offscreen platform): a
// picture of four coloured quadrants cut to a disc (hard and with a soft rim) and to rounded
// rectangles, placed by pictureRect, following a new picture, and drawing nothing without a
// source.

#include "quickitems/ShapedPicture.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QColor kBackground(Qt::green);
const QColor kTopLeft(Qt::red);
const QColor kTopRight(Qt::blue);
const QColor kBottomLeft(Qt::yellow);
const QColor kBottomRight(Qt::magenta);

// 40 x 40 pixels, one colour a quadrant.
QImage quadrants()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 20, kTopLeft);
    painter.fillRect(20, 0, 20, 20, kTopRight);
    painter.fillRect(0, 20, 20, 20, kBottomLeft);
    painter.fillRect(20, 20, 20, 20, kBottomRight);
    return image;
}

bool between(const QColor &seen, const QColor &a, const QColor &b)
{
    const auto within = [](int v, int x, int y) {
        return v >= std::min(x, y) && v <= std::max(x, y);
    };
    return seen != a && seen != b && within(seen.red(), a.red(), b.red())
        && within(seen.green(), a.green(), b.green()) && within(seen.blue(), a.blue(), b.blue());
}

} // namespace

class ShapedPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qmlRegisterType<ShapedPicture>("test.shaped", 1, 0, "ShapedPicture");
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath(QStringLiteral("quadrants.png"));
        QVERIFY(quadrants().save(m_picture));
    }

    void init()
    {
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\n"
            "import test.shaped\n"
            "Item {\n"
            "  width: 60; height: 60\n"
            "  property alias source: image.source\n"
            "  property alias shaped: shaped\n"
            "  Image { id: image; width: 40; height: 40; visible: false; cache: false }\n"
            "  ShapedPicture { id: shaped; x: 10; y: 10; width: 40; height: 40;\n"
            "                  sourceItem: image; radius: 20 }\n"
            "}\n",
            QUrl());
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_root->setProperty("source", QUrl::fromLocalFile(m_picture));
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(kBackground);
        m_window->resize(60, 60);
        m_root->setParentItem(m_window->contentItem());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    void cleanup()
    {
        m_root.reset();
        // The software scene graph frees the texture of a picture gone from Qt's picture cache
        // (the pictures here are not cached) at the end of a frame's sync, and never once its
        // last window is gone: a frame after the items have gone leaves nothing behind at exit.
        QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(swapped.wait());
        m_window.reset();
    }

    // A disc: the square's corners show the window, each quadrant its colour, the rim mixes the
    // two (antialiased), and a frame drawn again looks the same.
    void cutsADisc()
    {
        QImage shot;
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(20, 20) == kTopLeft);
        QCOMPARE(shot.pixelColor(11, 11), kBackground);
        QCOMPARE(shot.pixelColor(48, 11), kBackground);
        QCOMPARE(shot.pixelColor(11, 48), kBackground);
        QCOMPARE(shot.pixelColor(48, 48), kBackground);
        QCOMPARE(shot.pixelColor(40, 20), kTopRight);
        QCOMPARE(shot.pixelColor(20, 40), kBottomLeft);
        QCOMPARE(shot.pixelColor(40, 40), kBottomRight);
        // Inside the disc near its left end; the rim on the diagonal, about 5.9 px from the corner.
        QCOMPARE(shot.pixelColor(11, 30), kBottomLeft);
        QVERIFY2(between(shot.pixelColor(15, 15), kBackground, kTopLeft),
                 qPrintable(shot.pixelColor(15, 15).name()));
        m_root->update();
        QCOMPARE(m_window->grabWindow().pixelColor(15, 15), shot.pixelColor(15, 15));
    }

    // A soft rim of 4 px: along the middle row the picture fades in from the rim at x 10 and
    // shows whole from 4 px inside; the hard rim covers its outermost pixel almost fully.
    void fadesASoftRim()
    {
        QImage shot;
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(20, 20) == kTopLeft);
        QVERIFY(shot.pixelColor(10, 30).green() > 200);
        auto *shaped = m_root->property("shaped").value<QQuickItem *>();
        shaped->setProperty("softEdge", 4);
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(10, 30).green() > 200);
        const auto yellowShare = [&shot](int x) {
            return shot.pixelColor(x, 30).redF();
        };
        QVERIFY2(yellowShare(10) < 0.25, qPrintable(shot.pixelColor(10, 30).name()));
        QVERIFY2(yellowShare(12) > 0.3 && yellowShare(12) < 0.8,
                 qPrintable(shot.pixelColor(12, 30).name()));
        QCOMPARE(shot.pixelColor(15, 30), kBottomLeft);
        for (int x = 11; x < 15; ++x)
            QVERIFY(yellowShare(x) >= yellowShare(x - 1));
    }

    // A small radius keeps the corners but their outermost pixel; no radius is the square.
    void cutsRoundedCorners_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("cornerShown");
        QTest::newRow("radius 6") << qreal(6) << false;
        QTest::newRow("square") << qreal(0) << true;
    }

    void cutsRoundedCorners()
    {
        QFETCH(qreal, radius);
        QFETCH(bool, cornerShown);
        auto *shaped = m_root->property("shaped").value<QQuickItem *>();
        shaped->setProperty("radius", radius);
        QImage shot;
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(20, 20) == kTopLeft);
        QCOMPARE(shot.pixelColor(10, 10), cornerShown ? kTopLeft : kBackground);
        QCOMPARE(shot.pixelColor(14, 14), kTopLeft);
        QCOMPARE(shot.pixelColor(10, 30), kBottomLeft);
    }

    // The picture twice the item's size, centred on it (as a cropping image draws it): the
    // item shows its middle, the four quadrants meeting at the centre.
    void placesThePictureByItsRect()
    {
        auto *shaped = m_root->property("shaped").value<QQuickItem *>();
        shaped->setProperty("radius", 0);
        shaped->setProperty("pictureRect", QRectF(-20, -20, 80, 80));
        QImage shot;
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(12, 12) == kTopLeft);
        QCOMPARE(shot.pixelColor(47, 12), kTopRight);
        QCOMPARE(shot.pixelColor(12, 47), kBottomLeft);
        QCOMPARE(shot.pixelColor(47, 47), kBottomRight);
    }

    // A picture loaded later is drawn; without a source nothing is.
    void followsTheSource()
    {
        QTRY_COMPARE(m_window->grabWindow().pixelColor(20, 20), kTopLeft);
        QImage other(10, 10, QImage::Format_ARGB32);
        other.fill(Qt::cyan);
        const QString path = m_dir.filePath(QStringLiteral("cyan.png"));
        QVERIFY(other.save(path));
        m_root->setProperty("source", QUrl::fromLocalFile(path));
        QTRY_COMPARE(m_window->grabWindow().pixelColor(30, 30), QColor(Qt::cyan));
        m_root->property("shaped").value<QQuickItem *>()->setProperty(
            "sourceItem", QVariant::fromValue(static_cast<QQuickItem *>(nullptr)));
        QTRY_COMPARE(m_window->grabWindow().pixelColor(30, 30), kBackground);
    }

    // Inside an item that clips (a list scrolled): nothing is drawn outside the clip, also
    // when the shape lies wholly outside it.
    void keepsToTheClip_data()
    {
        QTest::addColumn<int>("clipY");
        QTest::newRow("clipped through the middle") << 30;
        QTest::newRow("wholly outside") << 50;
    }

    void keepsToTheClip()
    {
        QFETCH(int, clipY);
        QQmlComponent component(&m_engine);
        component.setData(
            QStringLiteral("import QtQuick\n"
                           "import test.shaped\n"
                           "Item {\n"
                           "  width: 60; height: 60\n"
                           "  Image { id: image; source: '%1'; visible: false; cache: false }\n"
                           "  Item { y: %2; width: 60; height: 60 - y; clip: true\n"
                           "    ShapedPicture { x: 10; y: 10 - parent.y; width: 40; height: 40;\n"
                           "                    sourceItem: image; radius: 20 } }\n"
                           "}\n")
                .arg(QUrl::fromLocalFile(m_picture).toString())
                .arg(clipY)
                .toUtf8(),
            QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        m_root->setVisible(false);
        root->setParentItem(m_window->contentItem());
        QImage shot;
        if (clipY < 50)
            QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(40, 40) == kBottomRight);
        else
            QTest::qWait(100);
        shot = m_window->grabWindow();
        for (int y = 0; y < clipY; ++y)
            QCOMPARE(shot.pixelColor(30, y), kBackground);
    }

    // An invisible layered item as the source: its layer is drawn for the picture, upright.
    void drawsAnInvisibleLayer()
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\n"
                          "import test.shaped\n"
                          "Item {\n"
                          "  width: 60; height: 60\n"
                          "  Rectangle { id: layered; width: 40; height: 40; visible: false;\n"
                          "    layer.enabled: true;\n"
                          "    layer.textureMirroring: ShaderEffectSource.NoMirroring\n"
                          "    Rectangle { width: 40; height: 20; color: 'red' }\n"
                          "    Rectangle { y: 20; width: 40; height: 20; color: 'blue' } }\n"
                          "  ShapedPicture { x: 10; y: 10; width: 40; height: 40;\n"
                          "                  sourceItem: layered; radius: 20 }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        m_root->setVisible(false);
        root->setParentItem(m_window->contentItem());
        QImage shot;
        QTRY_VERIFY((shot = m_window->grabWindow()).pixelColor(30, 15) == QColor(Qt::red));
        QCOMPARE(shot.pixelColor(30, 45), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(11, 11), kBackground);
    }

private:
    QTemporaryDir m_dir;
    QString m_picture;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<QQuickWindow> m_window;
};

VORLANE_GUI_TEST_MAIN(ShapedPictureTest)
#include "ShapedPictureTest.moc"
