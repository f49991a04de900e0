// Where the links of wrapped rich text lie: one rectangle per line a link takes, each holding
// the link where the document's own hit test looks (anchorAt), none for a text without links,
// at the right for text aligned right.
#include "format/LinkGeometry.h"
#include "format/RichTextItemLayout.h"
#include "support/TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTest>
#include <QTextDocument>

namespace {

// The document's own answer for the link at a point, laid out as linkRects lays it out.
QString anchorAt(const QString &html, const QFont &font, qreal width, int alignment,
                 const QPointF &point)
{
    QTextDocument document;
    richtextitem::layOut(&document, html, font, width, alignment);
    return document.documentLayout()->anchorAt(point);
}

} // namespace

class LinkGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_font = QFont(QStringLiteral("Inter"));
        m_font.setPixelSize(14);
    }

    void rects_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("count");

        const QString link
            = QStringLiteral("<a href=\"https://vorlane.invalid/install\">click here</a>");
        QTest::newRow("on one line")
            << QStringLiteral("If it is missing, %1 to copy the link").arg(link) << 600.0
            << int(Qt::AlignLeft) << 1;
        QTest::newRow("over two lines")
            << QStringLiteral("If it is missing on the phone, %1 to copy").arg(link) << 220.0
            << int(Qt::AlignLeft) << 2;
        QTest::newRow("aligned right")
            << QStringLiteral("%1 now").arg(link) << 600.0 << int(Qt::AlignRight) << 1;
        QTest::newRow("no link") << QStringLiteral("Nothing to follow here") << 600.0
                                 << int(Qt::AlignLeft) << 0;
    }

    void rects()
    {
        QFETCH(QString, html);
        QFETCH(qreal, width);
        QFETCH(int, alignment);
        QFETCH(int, count);

        const QList<QRectF> rects = linkgeometry::linkRects(html, m_font, width, alignment);
        QCOMPARE(rects.size(), count);
        for (const QRectF &rect : rects) {
            QVERIFY(rect.width() > 10 && rect.height() > 10);
            QVERIFY(rect.left() >= -0.5 && rect.right() <= width + 0.5);
            QCOMPARE(anchorAt(html, m_font, width, alignment, rect.center()),
                     QStringLiteral("https://vorlane.invalid/install"));
            // Beside the rectangle the link has ended.
            for (const QPointF &outside : {rect.center() - QPointF(rect.width() / 2 + 3, 0),
                                           rect.center() + QPointF(rect.width() / 2 + 3, 0)})
                if (outside.x() > 0 && outside.x() < width)
                    QCOMPARE(anchorAt(html, m_font, width, alignment, outside), QString());
        }
        if (count == 2)
            QVERIFY(rects.at(1).top() >= rects.at(0).bottom() - 0.5);
        if (alignment == int(Qt::AlignRight))
            QVERIFY(rects.first().left() > width / 2);
    }

private:
    QFont m_font;
};

VORLANE_GUI_TEST_MAIN(LinkGeometryTest)
#include "LinkGeometryTest.moc"
