/*
 * Pins the exact markup MarkdownParser writes for short inputs. Most tests come as a table and a
 * slot that runs once per row: the row gives the typed text and the expected result, and the slot
 * builds a fresh parser so that no term or colour passes from row to row. The list of maps from
 * parse() is flattened by blocksOf() to short strings, while small helpers build the expected
 * code, link and highlight markup. parseLastMessage() returns a plain string and is compared
 * directly.
 */
#include "format/MarkdownParser.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// link() spells this colour out in its expected markup, so the two must change together.
const QString kLinkColor = QStringLiteral("#2a5");

// A block as "T:text" or "Q<level>:text".
QStringList blocksOf(const QVariantList &blocks)
{
    QStringList result;
    for (const QVariant &value : blocks) {
        const QVariantMap block = value.toMap();
        const QString type = block.value(QStringLiteral("type")).toString();
        const QVariant level = block.value(QStringLiteral("quoteNestingLevel"));
        const QString text = block.value(QStringLiteral("text")).toString();
        // The level must be stored as a qint64, and a text block must have no level at all. Any
        // other shape becomes a "malformed block" string, so the comparison fails and shows the
        // type that was found.
        if (type == QLatin1String("QUOTE") && level.metaType() == QMetaType::fromType<qint64>())
            result.append(u'Q' + level.toString() + u':' + text);
        else if (type == QLatin1String("TEXT") && !level.isValid())
            result.append(QStringLiteral("T:") + text);
        else
            result.append(QStringLiteral("malformed block: ") + type);
    }
    return result;
}

// The default background is opaque black, alpha first, which is what a parser with no colour set
// writes. The text goes in unescaped, so a row with tags in its code must pass "&lt;" itself.
QString code(const QString &text, const QString &background = QStringLiteral("#ff000000"))
{
    return QStringLiteral("<code><span style=\"background-color:%1;\">%2</span></code>")
        .arg(background, text);
}

QString link(const QString &href, const QString &text)
{
    // The two-argument arg() fills both places in one pass, so a percent sequence in the address,
    // such as "%27", is never read as a place marker. The single quotes around the address and the
    // blank before ">" are part of the expected text.
    return QStringLiteral("<a href='%1' style=\"color: #2a5\" >%2</a>").arg(href, text);
}

QString mark(const QString &text)
{
    // The colour is the one highlight() sets on its parser; rows that expect a mark depend on it.
    return QStringLiteral("<span style='background-color: #ff8800'>%1</span>").arg(text);
}

} // namespace

// Qt Test runs a slot named x_data() first and then x() once for each row it added. QFETCH finds
// the columns by name and type, so a renamed column must change in both slots.
class MarkdownParserTest : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        const auto row = [](const char *name, const QString &text, const QStringList &blocks) {
            QTest::newRow(name) << text << blocks;
        };
        const auto t = [](const QString &text) {
            return QStringLiteral("T:") + text;
        };

        // Empty input gives an empty list, not one empty block, so a caller cannot count on a
        // first block.
        row("empty", QString(), {});
        row("plain", QStringLiteral("hello"), {t(QStringLiteral("hello"))});
        row("tags escaped", QStringLiteral("a <b> c"), {t(QStringLiteral("a &lt;b&gt; c"))});
        // Only the angle brackets are replaced. A typed "&" or "&amp;" goes through unchanged, and
        // so do both kinds of quotes.
        row("ampersand as typed", QStringLiteral("a & b &amp; \"q\" 'q'"),
            {t(QStringLiteral("a & b &amp; \"q\" 'q'"))});
        // Each of "\r" and "\n" makes its own break, so the "\r\n" before "three" gives two
        // "<br>".
        row("line breaks", QStringLiteral("one\ntwo\r\nthree"),
            {t(QStringLiteral("one<br>two<br><br>three"))});
        row("outer line breaks cut", QStringLiteral("\n\nhello\n\n"), {t(QStringLiteral("hello"))});
        // The blank after the marker belongs to the marker, so this row and the next give the same
        // text.
        row("quote", QStringLiteral("> quoted"), {QStringLiteral("Q1:quoted")});
        row("quote without blank", QStringLiteral(">quoted"), {QStringLiteral("Q1:quoted")});
        row("nested quote", QStringLiteral(">> deeper"), {QStringLiteral("Q2:deeper")});
        // The level is the number of markers, whether or not blanks stand between them.
        row("spaced nested quote", QStringLiteral("> > deeper"), {QStringLiteral("Q2:deeper")});
        row("indented quote", QStringLiteral("  \t> in"), {QStringLiteral("Q1:in")});
        // A quote line ends the text block before it and starts a new one after it; the line feeds
        // around the quote leave no "<br>" in either.
        row("quote between text", QStringLiteral("hello\n> q\nworld"),
            {t(QStringLiteral("hello")), QStringLiteral("Q1:q"), t(QStringLiteral("world"))});
        // Neighbouring quote lines stay separate blocks, even at the same level.
        row("two quotes", QStringLiteral("> a\n> b"),
            {QStringLiteral("Q1:a"), QStringLiteral("Q1:b")});
        // The empty line leaves no text block between the quotes.
        row("blank line between quotes", QStringLiteral("> a\n\n> b"),
            {QStringLiteral("Q1:a"), QStringLiteral("Q1:b")});
        // A marker needs something after it to make a quote; alone on its line it is ordinary text
        // and is escaped.
        row("lone marker", QStringLiteral(">"), {t(QStringLiteral("&gt;"))});
        row("lone marker in text", QStringLiteral("a\n>\nb"),
            {t(QStringLiteral("a<br>&gt;<br>b"))});
        // The marker run gives its last item back to the quoted text.
        row("double marker only", QStringLiteral(">>"), {QStringLiteral("Q1:&gt;")});
        // Here the blank is the only thing left to quote, so it becomes the text instead of being
        // dropped with the marker.
        row("marker and blank", QStringLiteral("> "), {QStringLiteral("Q1: ")});
        row("marker inside a line", QStringLiteral("a > b"), {t(QStringLiteral("a &gt; b"))});
        row("fence", QStringLiteral("```\ncode\n```"), {t(code(QStringLiteral("code")))});
        // White space is trimmed at both ends of the code, which costs the first line its indent:
        // "\n  x = 1\n  y\n" becomes "x = 1<br>  y". The second line keeps its two blanks, and the
        // breaks outside the fence stay.
        row("fence with text", QStringLiteral("before\n```\n  x = 1\n  y\n```\nafter"),
            {t(QStringLiteral("before<br>") + code(QStringLiteral("x = 1<br>  y"))
               + QStringLiteral("<br>after"))});
        // The code reaches from the first fence to the last one in the block, so the two fences
        // between them are shown as code.
        row("fences run first to last", QStringLiteral("```a``` and ```b```"),
            {t(code(QStringLiteral("a``` and ```b")))});
        // A fence with only white space inside gets three non-breaking spaces, so the code span is
        // not empty.
        row("blank fence at the end", QStringLiteral("```\n```"),
            {t(code(QStringLiteral("&nbsp;&nbsp;&nbsp;")))});
        // With text after the closing fence, the filler also gets a "<br>" inside the code span.
        row("blank fence before text", QStringLiteral("```\n``` tail"),
            {t(code(QStringLiteral("&nbsp;&nbsp;&nbsp;<br>")) + QStringLiteral(" tail"))});
        // Without a second fence the backticks remain as typed, and no code span is opened.
        row("unclosed fence", QStringLiteral("```code"), {t(QStringLiteral("```code"))});
        // Quotes are split off before fences are paired: each half keeps a single fence, which has
        // no partner in its own block.
        row("quote splits a fence", QStringLiteral("```\n> x\n```"),
            {t(QStringLiteral("```")), QStringLiteral("Q1:x"), t(QStringLiteral("```"))});
        row("tags in code escaped", QStringLiteral("```<i>```"),
            {t(code(QStringLiteral("&lt;i&gt;")))});
        row("inline code", QStringLiteral("x `y` z"),
            {t(QStringLiteral("x ") + code(QStringLiteral("y")) + QStringLiteral(" z"))});
        // Unlike a fence, inline code keeps the raw line feed; no "<br>" is written inside it.
        row("inline code keeps line breaks", QStringLiteral("`a\nb`"),
            {t(code(QStringLiteral("a\nb")))});
        row("inline code is not linked", QStringLiteral("`example.com`"),
            {t(code(QStringLiteral("example.com")))});
        // The innermost pair makes the code, and the outer backtick on each side is left as text.
        row("double backticks", QStringLiteral("``a``"),
            {t(QStringLiteral("`") + code(QStringLiteral("a")) + QStringLiteral("`"))});
        // parse() leaves these markers alone; only parseLastMessage() turns them into tags, as the
        // rows of lastMessage_data() show.
        row("emphasis as typed", QStringLiteral("*b* _i_ ~s~"), {t(QStringLiteral("*b* _i_ ~s~"))});
        row("link with comma", QStringLiteral("see example.com, ok"),
            {t(QStringLiteral("see ")
               + link(QStringLiteral("example.com"), QStringLiteral("example.com"))
               + QStringLiteral(", ok"))});
        // The final full stop is left outside the anchor, while the "&" between the parameters
        // stays bare in both address and text.
        row("link with scheme and path", QStringLiteral("https://www.example.org/a?b=1&c=2."),
            {t(link(QStringLiteral("https://www.example.org/a?b=1&c=2"),
                    QStringLiteral("https://www.example.org/a?b=1&c=2"))
               + u'.')});
        row("labelled link", QStringLiteral("[label](https://example.com/a)"),
            {t(link(QStringLiteral("https://example.com/a"), QStringLiteral("label")))});
        // The label runs from the first "[" to the last "](", so the whole line is one link to
        // y.com and x.com is only part of its label.
        row("two labelled links", QStringLiteral("[a](x.com) [b](y.com)"),
            {t(link(QStringLiteral("y.com"), QStringLiteral("a](x.com) [b")))});
        row("link in parentheses", QStringLiteral("(example.com)"),
            {t(u'(' + link(QStringLiteral("example.com"), QStringLiteral("example.com")) + u')')});
        // The address stands between single quotes, so its own quote is percent-encoded there; the
        // visible text keeps it as typed.
        row("quote in an address", QStringLiteral("example.com/it's"),
            {t(link(QStringLiteral("example.com/it%27s"), QStringLiteral("example.com/it's")))});
        row("e-mail", QStringLiteral("mail john@example.com"),
            {t(QStringLiteral("mail john@example.com"))});
        // Neither side of the "@" may become a link, even when the name before it has a dot of its
        // own.
        row("e-mail with dotted name", QStringLiteral("john.doe@example.com"),
            {t(QStringLiteral("john.doe@example.com"))});
        // A dotted name is linked only if its last part is a known top-level domain; "txt" and
        // "con" are not.
        row("unknown top-level domain", QStringLiteral("file.txt example.con"),
            {t(QStringLiteral("file.txt example.con"))});
        // The domain is recognised in any case, but the address keeps the letters as typed.
        row("upper-case top-level domain", QStringLiteral("EXAMPLE.COM"),
            {t(link(QStringLiteral("EXAMPLE.COM"), QStringLiteral("EXAMPLE.COM")))});
        row("same link twice", QStringLiteral("a.com a.com"),
            {t(link(QStringLiteral("a.com"), QStringLiteral("a.com")) + u' '
               + link(QStringLiteral("a.com"), QStringLiteral("a.com")))});
        // Links are replaced where they were found: the plain domain is not rewritten inside
        // the longer link, nor after the "@".
        row("domain inside a longer link", QStringLiteral("a.com a.com/x @a.com"),
            {t(link(QStringLiteral("a.com"), QStringLiteral("a.com")) + u' '
               + link(QStringLiteral("a.com/x"), QStringLiteral("a.com/x"))
               + QStringLiteral(" @a.com"))});
        row("link per line", QStringLiteral("a.com\nb.org"),
            {t(link(QStringLiteral("a.com"), QStringLiteral("a.com")) + QStringLiteral("<br>")
               + link(QStringLiteral("b.org"), QStringLiteral("b.org")))});
        row("link in a quote", QStringLiteral("> see a.com"),
            {QStringLiteral("Q1:see ") + link(QStringLiteral("a.com"), QStringLiteral("a.com"))});
        // The escaped ">" ends in ";", which the pattern takes for punctuation after the link.
        row("escaped tag after a link", QStringLiteral("a.com/<b>"),
            {t(link(QStringLiteral("a.com/%3Cb&gt"), QStringLiteral("a.com/&lt;b&gt")) + u';')});
        // With "x" at the end, the ";" of the escaped bracket is no longer the last character. The
        // whole address is kept and both brackets are percent-encoded, where the row above loses
        // its ";" to the text.
        row("angle brackets in an address", QStringLiteral("a.com/<b>x"),
            {t(link(QStringLiteral("a.com/%3Cb%3Ex"), QStringLiteral("a.com/&lt;b&gt;x")))});
    }

    // No term and no colours are set here, so code spans carry the default background that code()
    // assumes.
    void blocks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        MarkdownParser parser;
        QCOMPARE(blocksOf(parser.parse(text, kLinkColor)), blocks);
    }

    void highlight_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A term counts only at the start of a word: "hel" is marked in "hello" but not inside
        // "shell".
        QTest::newRow("word start") << QStringLiteral("hel") << QStringLiteral("hello shell")
                                    << mark(QStringLiteral("hel")) + QStringLiteral("lo shell");
        QTest::newRow("any case") << QStringLiteral("HEL") << QStringLiteral("Hello")
                                  << mark(QStringLiteral("Hel")) + QStringLiteral("lo");
        // Word starts must be judged by Unicode letters: the same three letters inside "априори"
        // follow another letter and stay unmarked.
        QTest::newRow("Cyrillic word start")
            << QStringLiteral("при") << QStringLiteral("Привет, априори")
            << mark(QStringLiteral("При")) + QStringLiteral("вет, априори");
        // "hello.com" also begins with the term, but a mark there would put a span inside the
        // anchor's text.
        QTest::newRow("not in links") << QStringLiteral("hel") << QStringLiteral("hello hello.com")
                                      << mark(QStringLiteral("hel")) + QStringLiteral("lo ")
                + link(QStringLiteral("hello.com"), QStringLiteral("hello.com"));
        // The line feed has become "<br>" in the output, and a search that looked into tags would
        // break it.
        QTest::newRow("not in tags") << QStringLiteral("br") << QStringLiteral("a\nbr")
                                     << QStringLiteral("a<br>") + mark(QStringLiteral("br"));
        // The typed "<" turns into "&lt;", whose letters equal the term; only the typed "lt" after
        // it may be marked.
        QTest::newRow("not in references") << QStringLiteral("lt") << QStringLiteral("<lt")
                                           << QStringLiteral("&lt;") + mark(QStringLiteral("lt"));
        QTest::newRow("not in code")
            << QStringLiteral("x") << QStringLiteral("x `x`")
            << mark(QStringLiteral("x")) + u' ' + code(QStringLiteral("x"));
        // The typed text is matched as written, never as a pattern.
        QTest::newRow("lone parenthesis")
            << QStringLiteral("(") << QStringLiteral("a (b")
            << QStringLiteral("a ") + mark(QStringLiteral("(")) + u'b';
        QTest::newRow("dot is a dot") << QStringLiteral("3.5") << QStringLiteral("345 3.5")
                                      << QStringLiteral("345 ") + mark(QStringLiteral("3.5"));
        QTest::newRow("a.c is no pattern")
            << QStringLiteral("a.c") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("plus signs")
            << QStringLiteral("c++") << QStringLiteral("cc c++ c")
            << QStringLiteral("cc ") + mark(QStringLiteral("c++")) + QStringLiteral(" c");
        QTest::newRow("alternation is text")
            << QStringLiteral("a|b") << QStringLiteral("a b a|b")
            << QStringLiteral("a b ") + mark(QStringLiteral("a|b"));
        QTest::newRow("backslash and group")
            << QStringLiteral("\\1(x)") << QStringLiteral("x \\1(x)")
            << QStringLiteral("x ") + mark(QStringLiteral("\\1(x)"));
        // The term does occur in the text, but its "c" follows the letter "b" and so starts no
        // word.
        QTest::newRow("word start still counts")
            << QStringLiteral("c++") << QStringLiteral("abc++") << QStringLiteral("abc++");
        // Read as a regular expression, this term could backtrack for an exponential time on the
        // run of "a". As plain text it simply does not occur, so the output is unchanged.
        QTest::newRow("nested repeats do not backtrack")
            << QStringLiteral("(a+)+$") << QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!")
            << QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!");
    }

    void highlight()
    {
        QFETCH(QString, term);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MarkdownParser parser;
        parser.setHighlightColor(QColor(QStringLiteral("#ff8800")));
        parser.setHighlightedText(term);
        QCOMPARE(blocksOf(parser.parse(text, kLinkColor)),
                 QStringList {QStringLiteral("T:") + expected});
        // An empty term must switch marking off on a parser that has already marked. Looking for
        // the colour is enough, as no row's text, link or code contains it.
        parser.setHighlightedText(QString());
        QVERIFY(!parser.parse(text, kLinkColor)
                     .first()
                     .toMap()
                     .value(QStringLiteral("text"))
                     .toString()
                     .contains(QLatin1String("#ff8800")));
    }

    void codeColour()
    {
        MarkdownParser parser;
        // QColor takes red, green, blue, alpha, while the markup writes alpha first: 0x44 comes
        // last here and first in "#44112233".
        parser.setHighlightBackgroundColor(QColor(0x11, 0x22, 0x33, 0x44));
        QCOMPARE(blocksOf(parser.parse(QStringLiteral("`c`"), kLinkColor)),
                 QStringList {QStringLiteral("T:")
                              + code(QStringLiteral("c"), QStringLiteral("#44112233"))});
        QCOMPARE(parser.parseLastMessage(QStringLiteral("`c`")),
                 code(QStringLiteral("c"), QStringLiteral("#44112233")));
    }

    // The link colour comes from the document; it cannot leave its attribute either.
    void linkColourStaysInItsAttribute()
    {
        MarkdownParser parser;
        // Each quote and the "<" of the colour must come out as a character reference; a raw
        // double quote would end the style attribute and let "onclick" become one of its own.
        const QVariantList blocks
            = parser.parse(QStringLiteral("a.com"), QStringLiteral("red\" onclick=\"x'<"));
        QCOMPARE(blocksOf(blocks),
                 QStringList {QStringLiteral("T:<a href='a.com' style=\"color: red&quot; "
                                             "onclick=&quot;x&#39;&lt;\" >a.com</a>")});
    }

    // A preview is one line of markup with emphasis tags and no links. A text that is all fence,
    // or that begins with a quote, is replaced by a fixed word.
    void lastMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fenced") << QStringLiteral("```x```") << QStringLiteral("Код");
        QTest::newRow("fenced lines") << QStringLiteral("```\na\nb\n```") << QStringLiteral("Код");
        // Text after the closing fence means the fence no longer covers the message; the backticks
        // then stay as typed.
        QTest::newRow("fence not covering")
            << QStringLiteral("```x``` y") << QStringLiteral("```x``` y");
        // The line is trimmed, and everything after the first line feed is dropped.
        QTest::newRow("first line") << QStringLiteral("  first\nsecond") << QStringLiteral("first");
        QTest::newRow("quote") << QStringLiteral("> q") << QStringLiteral("Цитата");
        // The quote lies past the first line, so it does not affect the result.
        QTest::newRow("quote on a later line") << QStringLiteral("a\n> q") << QStringLiteral("a");
        QTest::newRow("code") << QStringLiteral("`c`") << code(QStringLiteral("c"));
        QTest::newRow("bold") << QStringLiteral("a *b* c") << QStringLiteral("a <b>b</b> c");
        QTest::newRow("bold twice")
            << QStringLiteral("*a* *b*") << QStringLiteral("<b>a</b> <b>b</b>");
        QTest::newRow("italic and strike")
            << QStringLiteral("_i_ and ~s~") << QStringLiteral("<i>i</i> and <s>s</s>");
        // A marker that directly follows a letter opens nothing, which keeps names such as "y_b_"
        // whole.
        QTest::newRow("marker inside a word")
            << QStringLiteral("x*a* y_b_") << QStringLiteral("x*a* y_b_");
        // A pair with nothing between its markers is no emphasis, so no empty "<b></b>" appears.
        QTest::newRow("empty emphasis") << QStringLiteral("** a") << QStringLiteral("** a");
        QTest::newRow("tags escaped") << QStringLiteral("a<b>") << QStringLiteral("a&lt;b&gt;");
        QTest::newRow("shortcode")
            << QStringLiteral(":smile: :x:") << QStringLiteral(":smile: :x:");
        QTest::newRow("no links") << QStringLiteral("see a.com") << QStringLiteral("see a.com");
        QTest::newRow("empty") << QString() << QString();
    }

    void lastMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MarkdownParser parser;
        QCOMPARE(parser.parseLastMessage(text), expected);
    }

    void propertiesSignalOnlyChanges()
    {
        MarkdownParser parser;
        QCOMPARE(parser.highlightColor().name(), QStringLiteral("#000000"));
        // This default is the one code() writes when a test passes no background.
        QCOMPARE(parser.highlightBackgroundColor().name(QColor::HexArgb),
                 QStringLiteral("#ff000000"));
        QSignalSpy colour(&parser, &MarkdownParser::highlightColorChanged);
        QSignalSpy background(&parser, &MarkdownParser::highlightBackgroundColorChanged);
        QSignalSpy mention(&parser, &MarkdownParser::highlightBackgroundMentionColorChanged);
        QSignalSpy padding(&parser, &MarkdownParser::paddingMediumChanged);
        QSignalSpy text(&parser, &MarkdownParser::highlightedTextChanged);
        // The second round writes the same values again and must be silent: eight writes to the
        // four colour and padding properties give four signals in total.
        for (int i = 0; i < 2; ++i) {
            // Writing by name goes through Qt's property system, as a QML binding would. A name
            // that is not declared only creates a dynamic property, and its signal would be
            // missing from the counts below.
            parser.setProperty("highlightColor", QColor(Qt::red));
            parser.setProperty("highlightBackgroundColor", QColor(Qt::blue));
            parser.setProperty("highlightBackgroundMentionColor", QColor(Qt::green));
            parser.setProperty("paddingMedium", 8);
            parser.setProperty("highlightedText", QStringLiteral("term"));
        }
        QCOMPARE(colour.count() + background.count() + mention.count() + padding.count(), 4);
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.first().first().toString(), QStringLiteral("term"));
        QCOMPARE(parser.paddingMedium(), 8);
        QCOMPARE(parser.highlightBackgroundMentionColor(), QColor(Qt::green));
    }
};

VORLANE_TEST_MAIN(MarkdownParserTest)
#include "MarkdownParserTest.moc"
