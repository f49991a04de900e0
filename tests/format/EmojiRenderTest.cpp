#include "EmojiTable.h"

#include "format/emoji/EmojiModel.h"

#include "support/TestMain.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

namespace {

const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");

enum class Ink { None, Grey, Colour };

struct Rendering
{
    qsizetype glyphs = 0;
    bool missing = false; // the font's missing glyph among them
    Ink ink = Ink::None;
};

Ink inkOf(const QImage &image)
{
    Ink ink = Ink::None;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const int spread = std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])})
                - std::min({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
            if (spread > 40)
                return Ink::Colour;
            ink = Ink::Grey;
        }
    }
    return ink;
}

// The text shaped with the font alone (no fallback) and drawn on a transparent image: a
// supported emoji sequence is one glyph of the font; an unsupported one falls apart into
// several or into the font's missing glyph.
Rendering render(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Rendering rendering;
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        rendering.glyphs += run.glyphIndexes().size();
        rendering.missing = rendering.missing || run.glyphIndexes().contains(0);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    painter.end();
    rendering.ink = inkOf(image);
    return rendering;
}

} // namespace

class EmojiRenderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const int id = QFontDatabase::addApplicationFont(kFontFile);
        QVERIFY2(id >= 0, "fonts-noto-color-emoji is not installed");
        m_font = QFont(QFontDatabase::applicationFontFamilies(id).first());
        m_font.setPixelSize(24);
        m_font.setStyleStrategy(QFont::NoFontMerging);
    }

    // The check itself: sequences the font lacks do not pass as one glyph.
    void unsupportedSequencesFallApart()
    {
        const Rendering grinning = render(QStringLiteral("\U0001F600"), m_font);
        QCOMPARE(grinning.glyphs, 1);
        QVERIFY(!grinning.missing);
        QCOMPARE(grinning.ink, Ink::Colour);
        QCOMPARE(render(QStringLiteral("\U0001F600\u200D\U0001F600"), m_font).glyphs, 3);
        QVERIFY(render(QStringLiteral("\U0001F44B\U0001F3FB\u200D\U0001F680"), m_font).glyphs > 1);
        QVERIFY(render(QStringLiteral("\u0416"), m_font).missing);
    }

    void everyEntryAndVariantRenders()
    {
        emoji::EmojiModel model;
        QStringList texts;
        for (const emoji::EmojiItem &item : emojitest::itemsOf(model)) {
            texts.append(item.glyph);
            for (const QVariant &variant : item.modifiers)
                texts.append(emojitest::textOfCode(variant.toString()));
        }
        QVERIFY(texts.size() > 3000);
        QStringList failed;
        int coloured = 0;
        for (const QString &text : texts) {
            const Rendering rendering = render(text, m_font);
            if (rendering.glyphs != 1 || rendering.missing || rendering.ink == Ink::None)
                failed.append(text);
            coloured += rendering.ink == Ink::Colour ? 1 : 0;
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 20).join(u' ')));
        // Drawn from the colour bitmaps, not as outlines: only a few emoji are black and white.
        QVERIFY2(coloured > texts.size() * 9 / 10, qPrintable(QString::number(coloured)));
    }

private:
    QFont m_font;
};

VORLANE_GUI_TEST_MAIN(EmojiRenderTest)
#include "EmojiRenderTest.moc"
