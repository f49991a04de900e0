#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace re2 {
class RE2;
}

namespace vorlane {

// One match of the link pattern, as UTF-8 byte ranges of the scanned text. A group that did
// not take part in the match has start -1.
struct LinkMatch
{
    struct Range
    {
        qsizetype start = -1;
        qsizetype size = 0;

        bool isEmpty() const { return size == 0; }
    };

    static constexpr int kGroups = 8; // the whole match and groups 1 to 7
    Range groups[kGroups];
    // True when the candidate runs past a search window of its own (see LinkScanner): only
    // whole() is set, reaching the next white space, and the scan goes on after it.
    bool tooLong = false;

    const Range &whole() const { return groups[0]; }
    qsizetype end() const { return groups[0].start + groups[0].size; }
};

// Finds the matches of a link pattern in linear time: RE2 (an automaton, no backtracking)
// runs the pattern over UTF-8 text and gives the same matches and groups a Perl-compatible
// engine gives, since the pattern has no look-around or back-reference.
//
// The pattern's label ("(.+)" before "](") would let every "[" keep the search alive to the
// end of its line, so a long line of them costs the square of its length. Each search
// therefore looks at most kWindow bytes ahead: links up to half a window long are found
// exactly; a candidate that still reaches the end of a window of its own is reported
// tooLong and ends at the next white space.
//
// Made from its parts (prefix, Label, rest), the scanner also keeps a label that cannot close
// from costing a window per match: the pattern without its label finds the match, and the full
// pattern runs only where a label's end followed by the rest of the pattern lies ahead. What was
// found to lie ahead is remembered from search to search, so a line of "[a.com " is read about
// once instead of once per match. The matches are the same either way.
class LinkScanner
{
public:
    static constexpr qsizetype kWindow = 2048;

    // The optional label of a pattern "prefix(?:label)?rest": it begins with the character open,
    // holds at least one more, and ends with a match of close, right before the rest. The prefix
    // takes at most one ASCII character, and no match of close followed by the rest holds white
    // space.
    struct Label
    {
        char open = 0;
        QString pattern; // the whole label, from open to the end of close
        QString close;
    };

    explicit LinkScanner(const QString &pattern);
    LinkScanner(const QString &prefix, const Label &label, const QString &rest);
    ~LinkScanner();

    bool isValid() const;
    // Every match in UTF-8 text, left to right, each search going on after the last match. With
    // wholeOnly only whole() is set (the other groups start at -1): the same matches, found
    // without working out the groups.
    QList<LinkMatch> matches(const QByteArray &text, bool wholeOnly = false) const;

private:
    // No label closes at or after byte `from` in the text up to byte `end` (start -1: nothing
    // known yet).
    struct LabelReach
    {
        qsizetype from = -1;
        qsizetype end = -1;
    };

    // The first match on the line of byte `from`, at or after it, or none (start -1).
    LinkMatch nextOnLine(const QByteArray &text, qsizetype from, qsizetype lineEnd,
                         LabelReach &reach, bool wholeOnly) const;
    bool search(const QByteArray &text, qsizetype from, qsizetype to, LinkMatch &match,
                LabelReach &reach, bool wholeOnly) const;
    // The match of one of the patterns; skippedGroups: the label's groups, which the pattern
    // without it lacks.
    bool searchWith(const re2::RE2 &pattern, int skippedGroups, const QByteArray &text,
                    qsizetype from, qsizetype to, LinkMatch &match, bool wholeOnly) const;
    // Whether a label's close followed by the rest may begin at or after byte `from`, in the
    // text up to byte `to`.
    bool labelMayClose(const QByteArray &text, qsizetype from, qsizetype to,
                       LabelReach &reach) const;

    std::unique_ptr<re2::RE2> m_pattern;
    // Made from parts only: the pattern without its label, and a label's close with the rest.
    std::unique_ptr<re2::RE2> m_withoutLabel;
    std::unique_ptr<re2::RE2> m_labelClose;
    char m_labelOpen = 0;
    int m_prefixGroups = 0;
    int m_labelGroups = 0;
};

} // namespace vorlane
