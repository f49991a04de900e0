#include "messenger/parsing/LinkScanner.h"

#include <re2/re2.h>

#include <algorithm>

namespace vorlane {

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isContinuation(const QByteArray &text, qsizetype position)
{
    return position < text.size() && (uchar(text.at(position)) & 0xC0) == 0x80;
}

} // namespace

LinkScanner::LinkScanner(const QString &pattern)
{
    RE2::Options options;
    options.set_log_errors(false);
    const QByteArray utf8 = pattern.toUtf8();
    m_pattern
        = std::make_unique<RE2>(re2::StringPiece(utf8.constData(), size_t(utf8.size())), options);
}

LinkScanner::~LinkScanner() = default;

bool LinkScanner::isValid() const
{
    return m_pattern->ok() && m_pattern->NumberOfCapturingGroups() == LinkMatch::kGroups - 1;
}

bool LinkScanner::search(const QByteArray &text, qsizetype from, qsizetype to,
                         LinkMatch &match) const
{
    // The window's end is the end of the subject: a match cut by it reaches it, instead of
    // falling back to a shorter one that a look at the next character would allow.
    const re2::StringPiece subject(text.constData(), size_t(to));
    re2::StringPiece groups[LinkMatch::kGroups];
    if (!m_pattern->Match(subject, size_t(from), size_t(to), RE2::UNANCHORED, groups,
                          LinkMatch::kGroups))
        return false;
    for (int i = 0; i < LinkMatch::kGroups; ++i) {
        if (groups[i].data() == nullptr)
            match.groups[i] = {};
        else
            match.groups[i]
                = {qsizetype(groups[i].data() - text.constData()), qsizetype(groups[i].size())};
    }
    return true;
}

QList<LinkMatch> LinkScanner::matches(const QByteArray &text) const
{
    QList<LinkMatch> found;
    if (!isValid())
        return found;
    // No match crosses a line feed, so the line bounds every search. Its end is looked up once
    // per line, not once per match: a long line of many links would be read again and again.
    qsizetype position = 0;
    qsizetype lineEnd = -1;
    while (position < text.size()) {
        if (lineEnd < position) {
            lineEnd = text.indexOf('\n', position);
            if (lineEnd < 0)
                lineEnd = text.size();
        }
        const LinkMatch match = nextOnLine(text, position, lineEnd);
        if (match.whole().start < 0) {
            position = lineEnd + 1;
            continue;
        }
        found.append(match);
        position = std::max(match.end(), position + 1);
    }
    return found;
}

LinkMatch LinkScanner::nextOnLine(const QByteArray &text, qsizetype from, qsizetype lineEnd) const
{
    LinkMatch match;
    qsizetype start = from;
    while (start < lineEnd) {
        // Windows begin and end between characters.
        while (isContinuation(text, start))
            ++start;
        qsizetype windowEnd = std::min(lineEnd, start + kWindow);
        while (windowEnd > start && isContinuation(text, windowEnd))
            --windowEnd;
        if (!search(text, start, windowEnd, match)) {
            if (windowEnd == lineEnd)
                return {};
            // A match beginning in the first half would have fitted into this window.
            start += kWindow / 2;
            continue;
        }
        if (match.end() < windowEnd || windowEnd == lineEnd)
            return match;
        // It may continue past the window: look again from its beginning.
        if (match.whole().start > start) {
            start = match.whole().start;
            continue;
        }
        LinkMatch tooLong;
        tooLong.tooLong = true;
        qsizetype end = windowEnd;
        while (end < lineEnd && !isSpace(text.at(end)))
            ++end;
        tooLong.groups[0] = {start, end - start};
        return tooLong;
    }
    return {};
}

} // namespace vorlane
