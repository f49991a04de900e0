// Markdown rendering throughput: 10,000 realistic messages (and again with a search term
// marked), and hostile inputs of about 100 KB each. Beside each figure, the time Qt's rich
// text takes to read the same output (QTextDocument::setHtml, which every bubble does with
// each block anyway); the ratio is ours to Qt's. The page figure is the time of 60 messages
// against the target of a tenth of a 60 Hz frame on one core.
//
// Usage: markdown_bench [messages, default 10000] [rounds, default 5]

#include "SampleTexts.h"

#include "format/MarkdownParser.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double kPageBudgetMs = 1000.0 / 60 / 10;
constexpr int kPage = 60;
const QString kLinkColor = QStringLiteral("#3b82f6");

// The best of a few runs, in seconds.
double bestOf(int rounds, const std::function<void()> &run)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

QStringList blockTexts(const MarkdownParser &parser, const QStringList &texts)
{
    QStringList blocks;
    for (const QString &text : texts) {
        for (const QVariant &block : parser.parse(text, kLinkColor))
            blocks.append(block.toMap().value(QStringLiteral("text")).toString());
    }
    return blocks;
}

void readAsQt(const QStringList &blocks)
{
    for (const QString &block : blocks) {
        QTextDocument document;
        document.setHtml(block);
    }
}

void messagesRow(const char *name, const MarkdownParser &parser, const QStringList &texts,
                 int rounds)
{
    qsizetype blocks = 0;
    const double ours = bestOf(rounds, [&] {
        blocks = 0;
        for (const QString &text : texts)
            blocks += parser.parse(text, kLinkColor).size();
    });
    const QStringList output = blockTexts(parser, texts);
    const double qt = bestOf(rounds, [&] { readAsQt(output); });
    const double perSecond = double(texts.size()) / ours;
    const double pageMs = kPage / perSecond * 1000;
    std::printf("%-22s %9.0f messages/s  page of %d %6.3f ms (target %.3f ms: %s, %.1f%% of it)"
                "   Qt reads the output at %9.0f messages/s, ratio %.2f\n",
                name, perSecond, kPage, pageMs, kPageBudgetMs,
                pageMs < kPageBudgetMs ? "met" : "MISSED", 100 * pageMs / kPageBudgetMs,
                double(texts.size()) / qt, ours / qt);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int rounds = arguments.size() > 2 ? arguments.at(2).toInt() : 5;

    MarkdownParser parser;
    const QStringList texts = sampleTexts(count, 36);
    qsizetype characters = 0;
    for (const QString &text : texts)
        characters += text.size();
    std::printf("%d messages, %.1f characters on average, best of %d rounds\n", count,
                double(characters) / count, rounds);
    messagesRow("messages", parser, texts, rounds);
    parser.setHighlightColor(QColor(Qt::yellow));
    parser.setHighlightedText(QStringLiteral("the"));
    messagesRow("messages, search mark", parser, texts, rounds);
    parser.setHighlightedText(QString());

    std::printf("\n%-22s %9s %11s %13s %8s\n", "hostile input", "KB", "ours ms", "Qt reads ms",
                "ratio");
    for (const HostileText &hostile : hostileTexts()) {
        const double ours = bestOf(rounds, [&] { parser.parse(hostile.text, kLinkColor); });
        const double preview = bestOf(rounds, [&] { parser.parseLastMessage(hostile.text); });
        const QStringList output = blockTexts(parser, {hostile.text});
        const double qt = bestOf(1, [&] { readAsQt(output); });
        std::printf("%-22s %9.1f %11.2f %13.2f %8.2f   preview %.2f ms\n", hostile.name,
                    hostile.text.size() * 2 / 1024.0, ours * 1000, qt * 1000, ours / qt,
                    preview * 1000);
    }
    return 0;
}
