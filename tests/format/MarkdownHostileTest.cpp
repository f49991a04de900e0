#include "MarkupCheck.h"

#include "format/MarkdownParser.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

// Text a peer may send: whatever it holds, the parser's output carries only the parser's own
// tags, well formed, with links to http, https or schemeless addresses. Qt's rich-text reader,
// which the bubbles use, is the second judge: the anchors it sees are exactly the parser's,
// and every "<" of the message is shown as text. (The time the long inputs take is measured
// by bench/format, not here.)
namespace {

const QString kHostileLinkColor = QStringLiteral("#2a5");

struct Rendered
{
    QStringList anchors; // the addresses Qt reads from the anchors
    QString plainText;
};

Rendered renderMarkup(const QString &markup)
{
    QTextDocument document;
    document.setHtml(markup);
    Rendered rendered;
    rendered.plainText = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()
                && (rendered.anchors.isEmpty() || rendered.anchors.last() != format.anchorHref()))
                rendered.anchors.append(format.anchorHref());
        }
    }
    return rendered;
}

QString repeated(const char *piece, int times)
{
    return QString::fromUtf8(piece).repeated(times);
}

} // namespace

class MarkdownHostileTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileText_data()
    {
        QTest::addColumn<QString>("text");
        const auto row = [](const char *text) {
            QTest::newRow(text) << QString::fromUtf8(text);
        };
        row("<script>alert(1)</script>");
        row("<a href='javascript:alert(1)'>x</a> <b onclick=\"x\">");
        row("<img src=x onerror=alert(1)>");
        row("example.com/'onmouseover='alert(1)'");
        row("example.com/\"onmouseover=\"alert(1)\"");
        row("example.com/'><script>x</script>");
        row("[x' onclick='y\" z](example.com/a'b\")");
        row("[<b>label</b>](example.com) [a'](b.org/')");
        row("javascript:alert(1)");
        row("javascript://example.com/%0Aalert(1)");
        row("JaVaScRiPt://example.com");
        row("[click](javascript:alert(1)) [click](javascript://example.com)");
        row("data:text/html,<script>alert(1)</script> vbscript:msgbox(1)");
        row("file:///etc/passwd ftp://example.com mailto:a@example.com");
        row("&lt;script&gt;alert(1)&lt;/script&gt; &#60;b&#62;bold &#x3c;i&#x3e; &amp;lt;");
        row("``` ```a ` `a **_~ [a]( ](x.com > > >");
        row(">\n>\n>>\n> >");
        row("a\n```\n> b\n```\n`c");
        row("```\n`x```y`");
        row("[`a.com`](b.com) `[a](b.com)` ```[c](d.com)```");
        row("a.com:8080/x?y='1'&z=\"2\"#<f>");
        row("@a.com b.com@c.com [d](@e.com)");
        row("\r\r\n\n\r> q\r\n> r\r");
        QTest::newRow("emphasis runs") << repeated("*_~", 34000);
        QTest::newRow("labels without end") << repeated("[a.com ", 14000);
        QTest::newRow("dotted names") << repeated("a.", 50000);
        QTest::newRow("line feeds") << repeated("\n", 100000);
        QTest::newRow("blank lines") << repeated(" \n", 50000);
        QTest::newRow("backticks") << repeated("`", 100000);
        QTest::newRow("open fence") << QStringLiteral("```") + repeated(" ", 100000);
        QTest::newRow("brackets") << repeated("[", 100000) + QStringLiteral("](a.com)");
        QTest::newRow("quote markers") << repeated("> ", 50000);
        QTest::newRow("quote lines") << repeated("> a.com\n", 12000);
        QTest::newRow("Cyrillic label")
            << QStringLiteral("[") + repeated("б", 50000) + QStringLiteral("](a.com)");
        QTest::newRow("long address") << QStringLiteral("a.com/") + repeated("a", 100000);
        QTest::newRow("schemes") << repeated("http://", 14000);
        QTest::newRow("names") << repeated("@a.com ", 14000);
        QTest::newRow("colons") << repeated(":", 100000);
        QTest::newRow("quotes in links") << repeated("a.com/'\" ", 11000);
    }

    void hostileText()
    {
        QFETCH(QString, text);
        // The long inputs repeat the short ones; Qt's reader judges the short ones only.
        const bool large = text.size() > 10000;
        MarkdownParser parser;
        parser.setHighlightColor(QColor(Qt::yellow));
        QStringList terms {QString(), QStringLiteral("a")};
        if (!large)
            terms += {QStringLiteral("br"), QStringLiteral("lt"), QStringLiteral("script")};
        for (const QString &term : terms) {
            parser.setHighlightedText(term);
            qsizetype shownOpenings = 0;
            for (const QVariant &block : parser.parse(text, kHostileLinkColor)) {
                const QString markup = block.toMap().value(QStringLiteral("text")).toString();
                const QString problem = markupcheck::problemIn(markup);
                QVERIFY2(problem.isEmpty(), qPrintable(term + u' ' + problem));
                if (large)
                    continue;
                const Rendered rendered = renderMarkup(markup);
                QStringList written = markupcheck::anchorAddresses(markup);
                written.removeDuplicates();
                QStringList read = rendered.anchors;
                read.removeDuplicates();
                QCOMPARE(read, written);
                shownOpenings += rendered.plainText.count(u'<');
            }
            if (!large)
                QVERIFY(shownOpenings >= text.count(u'<'));
        }
        const QString preview = parser.parseLastMessage(text);
        const QString problem = markupcheck::problemIn(preview, markupcheck::Nesting::Loose);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Long lines of links and of labels: one block, the text as sent, and an anchor for every
    // address of a real domain, each as a short text of the same shape gets.
    void hostileShapes_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("anchors"); // of one unit
        QTest::newRow("labelled links without a domain")
            << QStringLiteral("[http://a.b](http://a.b) ") << QStringList();
        QTest::newRow("links and names")
            << QStringLiteral("see https://example.com/x and www.test1.org ")
            << QStringList {QStringLiteral("https://example.com/x"),
                            QStringLiteral("www.test1.org")};
        QTest::newRow("labels that never close")
            << QStringLiteral("[a.com ") << QStringList {QStringLiteral("[a.com")};
    }

    void hostileShapes()
    {
        QFETCH(QString, unit);
        QFETCH(QStringList, anchors);
        const int times = 256 * 1024 / int(unit.size());
        MarkdownParser parser;
        const QVariantList blocks = parser.parse(unit.repeated(times), kHostileLinkColor);
        QCOMPARE(blocks.size(), 1);
        const QString markup = blocks.first().toMap().value(QStringLiteral("text")).toString();
        QVERIFY(markupcheck::problemIn(markup).isEmpty());
        QStringList expected;
        for (int i = 0; i < times; ++i)
            expected += anchors;
        const QStringList written = markupcheck::anchorAddresses(markup);
        QCOMPARE(written.size(), expected.size());
        QCOMPARE(written, expected);
        // Outside its anchors the text is as sent.
        const QString one = parser.parse(unit, kHostileLinkColor)
                                .first()
                                .toMap()
                                .value(QStringLiteral("text"))
                                .toString();
        QCOMPARE(markup, one.repeated(times));
    }

    // Qt reads attribute values as written, without character references: the address it
    // opens is the typed one, its quotes and angle brackets percent-encoded.
    void addressesReachQtAsTyped()
    {
        MarkdownParser parser;
        const QString typed = QStringLiteral("example.com/it's/<b>x");
        const QString markup = parser.parse(typed, kHostileLinkColor)
                                   .first()
                                   .toMap()
                                   .value(QStringLiteral("text"))
                                   .toString();
        const Rendered rendered = renderMarkup(markup);
        QCOMPARE(rendered.plainText, typed);
        QCOMPARE(rendered.anchors.size(), 1);
        QCOMPARE(QUrl::fromUserInput(rendered.anchors.first()).path(QUrl::FullyDecoded),
                 QStringLiteral("/it's/<b>x"));
    }
};

VORLANE_GUI_TEST_MAIN(MarkdownHostileTest)
#include "MarkdownHostileTest.moc"
