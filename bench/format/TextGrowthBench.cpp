// How the link finder (Utils::getUrlsFromText, run on receipt) and the Markdown parser (parse and
// parseLastMessage, run at render) grow with the text, on the window's thread, for texts a
// hostile peer can send: each shape repeated to 64 Ki, 1 Mi and 4 Mi characters. Beside each
// figure a plain scan of the same text (its UTF-8 copy and a count of its full stops, the first
// step of every link search) in the same pairs; the ratio to it stays the same from size to size
// when the cost is linear, and the growth lines give the factor of time for four and sixteen times
// the text.
//
// Usage: text_growth_bench [--pairs P, default 3] [--largest N, default 4194304 characters]

#include "PairedRuns.h"

#include "format/MarkdownParser.h"
#include "messenger/parsing/LinkUtils.h"

#include <QGuiApplication>

#include <cstdio>
#include <utility>

namespace {

const QString kLinkColor = QStringLiteral("#3b82f6");

struct Shape
{
    const char *name;
    QString unit;
};

QList<Shape> shapes()
{
    return {
        {"labelled links", QStringLiteral("[http://a.b](http://a.b) ")},
        {"links and names", QStringLiteral("see https://example.com/x and www.test1.org ")},
        {"labels without end", QStringLiteral("[a.com ")},
        // A label of Cyrillic letters before a real address: the domain check of each link
        // read the label again from every letter.
        {"Cyrillic labels",
         QStringLiteral("[") + QString(700, QChar(0x431)) + QStringLiteral("](a.com) ")},
    };
}

QString repeatedTo(const QString &unit, qsizetype size)
{
    return unit.repeated(size / unit.size() + 1).left(size);
}

struct Row
{
    qsizetype size = 0;
    bench::Pairs links;
    bench::Pairs markdown;
    bench::Pairs preview;
};

Row measure(const MarkdownParser &parser, const QString &text, int pairs)
{
    qsizetype sink = 0;
    const auto scan = [&] {
        return bench::seconds([&] { sink += text.toUtf8().count('.'); });
    };
    Row row;
    row.size = text.size();
    row.links = bench::runPairs(
        pairs, [&] { return bench::seconds([&] { sink += Utils::getUrlsFromText(text).size(); }); },
        scan);
    row.markdown = bench::runPairs(
        pairs,
        [&] { return bench::seconds([&] { sink += parser.parse(text, kLinkColor).size(); }); },
        scan);
    row.preview = bench::runPairs(
        pairs,
        [&] { return bench::seconds([&] { sink += parser.parseLastMessage(text).size(); }); },
        scan);
    if (sink == 0)
        std::printf("(nothing found)\n");
    return row;
}

QString sizeName(qsizetype size)
{
    if (size % (1024 * 1024) == 0)
        return QStringLiteral("%1 Mi").arg(size / (1024 * 1024));
    if (size % 1024 == 0)
        return QStringLiteral("%1 Ki").arg(size / 1024);
    return QString::number(size);
}

void printRow(const Row &row)
{
    const auto cell = [](const bench::Pairs &pairs) {
        std::printf(" %11.2f %8.0f", pairs.oursMedian() * 1000, pairs.ratioMedian());
    };
    std::printf("  %-8s %9.3f", qPrintable(sizeName(row.size)), row.links.baselineMedian() * 1000);
    cell(row.links);
    cell(row.markdown);
    cell(row.preview);
    std::printf("\n");
}

void printGrowth(const Row &smaller, const Row &larger)
{
    const auto factor = [](const bench::Pairs &a, const bench::Pairs &b) {
        return b.oursMedian() / a.oursMedian();
    };
    std::printf("  growth %s -> %s (%.0fx the text): links %.1fx, markdown %.1fx, preview %.1fx,"
                " scan %.1fx\n",
                qPrintable(sizeName(smaller.size)), qPrintable(sizeName(larger.size)),
                double(larger.size) / double(smaller.size), factor(smaller.links, larger.links),
                factor(smaller.markdown, larger.markdown), factor(smaller.preview, larger.preview),
                larger.links.baselineMedian() / smaller.links.baselineMedian());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    int pairs = 3;
    qsizetype largest = 4 * 1024 * 1024;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--pairs"))
            pairs = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == QLatin1String("--largest"))
            largest = std::max<qsizetype>(1024, arguments[i + 1].toLongLong());
    }
    QList<qsizetype> sizes;
    for (const qsizetype size : {qsizetype(64 * 1024), qsizetype(1024 * 1024), largest}) {
        if (size <= largest && !sizes.contains(size))
            sizes.append(size);
    }

    bench::printMachine();
    std::printf("medians of %d pairs; ms, and the ratio to the plain scan in the same pairs\n",
                pairs);
    MarkdownParser parser;
    for (const Shape &shape : shapes()) {
        const QString shown = shape.unit.size() > 60
            ? shape.unit.left(12) + QStringLiteral("...") + shape.unit.right(10)
            : shape.unit;
        std::printf("\n\"%s\" repeated (%s)\n", qPrintable(shown), shape.name);
        std::printf("  %-8s %9s %11s %8s %11s %8s %11s %8s\n", "size", "scan", "links", "ratio",
                    "markdown", "ratio", "preview", "ratio");
        QList<Row> rows;
        for (const qsizetype size : std::as_const(sizes)) {
            rows.append(measure(parser, repeatedTo(shape.unit, size), pairs));
            printRow(rows.last());
            std::fflush(stdout);
        }
        for (qsizetype i = 1; i < rows.size(); ++i)
            printGrowth(rows.at(i - 1), rows.at(i));
    }
    return 0;
}
