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
class LinkScanner
{
public:
    static constexpr qsizetype kWindow = 2048;

    explicit LinkScanner(const QString &pattern);
    ~LinkScanner();

    bool isValid() const;
    // Every match in UTF-8 text, left to right, each search going on after the last match.
    QList<LinkMatch> matches(const QByteArray &text) const;

private:
    // The first match on the line of byte `from`, at or after it, or none (start -1).
    LinkMatch nextOnLine(const QByteArray &text, qsizetype from, qsizetype lineEnd) const;
    bool search(const QByteArray &text, qsizetype from, qsizetype to, LinkMatch &match) const;

    std::unique_ptr<re2::RE2> m_pattern;
};

} // namespace vorlane
