/*
 * Builds the input texts for the Markdown benchmark: a seeded random mix of chat messages and a
 * fixed set of repetitive stress inputs. For the mix, one generator is passed by reference from
 * the message loop through the choice of message kind down to single words, so adding, dropping or
 * reordering a draw changes the texts that follow. The word, emoji and link lists are built on
 * first use and then shared. The stress inputs use no randomness.
 */
#include "SampleTexts.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

const QStringList &english()
{
    // Repeated words are drawn more often: "the" stands here three times, and the benchmark's
    // search-mark run highlights it. Each literal piece but the last ends in a space, or two words
    // would fuse.
    static const QStringList words = QStringLiteral("the meeting is moved to friday please send me "
                                                    "the report ok thanks see you tomorrow at "
                                                    "noon sure I think we should check this first "
                                                    "can you call me later what about the new "
                                                    "version it works on my machine")
                                         .split(u' ');
    return words;
}

const QStringList &russian()
{
    static const QStringList words = QStringLiteral("привет как дела встреча завтра в десять "
                                                    "отправь отчёт спасибо хорошо давай созвонимся "
                                                    "позже посмотри пожалуйста это новая версия")
                                         .split(u' ');
    return words;
}

const QStringList &emoji()
{
    // Several entries are more than one code point (skin tone, flag, joined sequence), so each is
    // a whole string, not a character.
    static const QStringList glyphs {
        QStringLiteral("\U0001F600"),
        QStringLiteral("\U0001F602"),
        QStringLiteral("\U0001F44D"),
        QStringLiteral("\u2764\uFE0F"),
        QStringLiteral("\U0001F64F"),
        QStringLiteral("\U0001F389"),
        QStringLiteral("\U0001F44B\U0001F3FD"),
        QStringLiteral("\U0001F1E9\U0001F1EA"),
        QStringLiteral("\U0001F468\u200D\U0001F4BB"),
        QStringLiteral("\U0001F525"),
    };
    return glyphs;
}

const QStringList &links()
{
    static const QStringList addresses {
        QStringLiteral("https://example.com/news/2024/06/article-name?id=123&ref=chat"),
        QStringLiteral("www.example.org/docs/getting-started.html"),
        QStringLiteral("github.com/someone/project/pull/42"),
        QStringLiteral("http://shop.example.net/item/778899#reviews"),
        QStringLiteral("t.me/channel"),
        QStringLiteral("пример.рф"),
    };
    return addresses;
}

// The list must not be empty: the index is drawn from 0 to size - 1.
QString pick(QRandomGenerator &random, const QStringList &list)
{
    return list.at(random.bounded(int(list.size())));
}

QString sentence(QRandomGenerator &random, int minWords, int maxWords)
{
    // The language is drawn once per call, about one in three Russian, so a sentence never mixes
    // the two lists.
    const QStringList &words = random.bounded(3) == 0 ? russian() : english();
    QStringList picked;
    // The + 1 makes maxWords reachable: for 1 and 12, bounded(12) gives 0 to 11, so 1 to 12 words.
    // With minWords 0 the result can be empty.
    const int count = minWords + random.bounded(maxWords - minWords + 1);
    for (int i = 0; i < count; ++i)
        picked.append(pick(random, words));
    // The emoji comes on top of the drawn count, so a sentence can have maxWords + 1 parts.
    if (random.bounded(4) == 0)
        picked.append(pick(random, emoji()));
    return picked.join(u' ');
}

QString sampleText(QRandomGenerator &random)
{
    // The limits below are cumulative, so a kind's share is the gap to the limit before: 62 and 63
    // give a labelled link, 2 in 100.
    const int kind = random.bounded(100);
    if (kind < 50)
        return sentence(random, 1, 12);
    if (kind < 62)
        return sentence(random, 2, 8) + u' ' + pick(random, links()) + QStringLiteral(", ")
            + sentence(random, 0, 5);
    if (kind < 64)
        return QStringLiteral("[") + sentence(random, 1, 3) + QStringLiteral("](")
            + pick(random, links()) + u')';
    if (kind < 72)
        return sentence(random, 2, 8) + u'\n' + sentence(random, 2, 8) + u'\n'
            + sentence(random, 1, 4);
    if (kind < 80)
        return QStringLiteral("> ") + sentence(random, 3, 10) + u'\n' + sentence(random, 1, 8);
    if (kind < 86)
        return sentence(random, 2, 5) + QStringLiteral(" `make check` ") + sentence(random, 1, 4);
    if (kind < 89)
        return sentence(random, 1, 4)
            + QStringLiteral(":\n```\nfor (int i = 0; i < n; ++i)\n    total += values[i];\n"
                             "return total;\n```");
    if (kind < 97)
        return sentence(random, 40, 120);
    return emoji().at(random.bounded(int(emoji().size())));
}

QString repeated(const char *piece, int times)
{
    // Decoded before repeating, since a piece may be Cyrillic; times counts pieces, so "*_~" 34000
    // times is 102,000 characters.
    return QString::fromUtf8(piece).repeated(times);
}

} // namespace

QStringList sampleTexts(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList texts;
    texts.reserve(count);
    // Texts are drawn in order, so a larger count with the same seed only extends the list.
    for (int i = 0; i < count; ++i)
        texts.append(sampleText(random));
    return texts;
}

QList<HostileText> hostileTexts()
{
    // Counts are set against the piece's length; Cyrillic letters take two bytes in UTF-8, so
    // 50,000 match 100,000 Latin ones.
    return {
        {"*_~ runs", repeated("*_~", 34000)},
        {"labels without end", repeated("[a.com ", 14000)},
        {"dotted names", repeated("a.", 50000)},
        {"line feeds", repeated("\n", 100000)},
        {"blank lines", repeated(" \n", 50000)},
        {"backticks", repeated("`", 100000)},
        {"open fence", QStringLiteral("```") + repeated(" ", 100000)},
        {"brackets", repeated("[", 100000) + QStringLiteral("](a.com)")},
        {"quote markers", repeated("> ", 50000)},
        {"quote lines", repeated("> a.com\n", 12000)},
        {"Cyrillic label", QStringLiteral("[") + repeated("б", 50000) + QStringLiteral("](a.com)")},
        {"Cyrillic labels",
         repeated("[бббббббббббббббббббббббббббббббббббббббббббб](a.com) ", 2000)},
        {"long address", QStringLiteral("a.com/") + repeated("a", 100000)},
        {"links", repeated("a.com ", 16000)},
        {"names", repeated("@a.com ", 14000)},
        {"colons", repeated(":", 100000)},
    };
}
