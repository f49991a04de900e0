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

std::unique_ptr<RE2> compiled(const QString &pattern)
{
    RE2::Options options;
    options.set_log_errors(false);
    const QByteArray utf8 = pattern.toUtf8();
    return std::make_unique<RE2>(re2::StringPiece(utf8.constData(), size_t(utf8.size())), options);
}

} // namespace

LinkScanner::LinkScanner(const QString &pattern) : m_pattern(compiled(pattern)) { }

LinkScanner::LinkScanner(const QString &prefix, const Label &label, const QString &rest)
    : m_pattern(
        compiled(prefix + QStringLiteral("(?:") + label.pattern + QStringLiteral(")?") + rest)),
      m_withoutLabel(compiled(prefix + rest)), m_labelClose(compiled(label.close + rest)),
      m_labelOpen(label.open), m_prefixGroups(compiled(prefix)->NumberOfCapturingGroups()),
      m_labelGroups(compiled(label.pattern)->NumberOfCapturingGroups())
{ }

LinkScanner::~LinkScanner() = default;

bool LinkScanner::isValid() const
{
    if (!m_pattern->ok() || m_pattern->NumberOfCapturingGroups() != LinkMatch::kGroups - 1)
        return false;
    return !m_withoutLabel
        || (m_withoutLabel->ok() && m_labelClose->ok() && m_prefixGroups >= 0 && m_labelGroups >= 0
            && m_withoutLabel->NumberOfCapturingGroups() == LinkMatch::kGroups - 1 - m_labelGroups);
}

bool LinkScanner::searchWith(const RE2 &pattern, int skippedGroups, const QByteArray &text,
                             qsizetype from, qsizetype to, LinkMatch &match, bool wholeOnly) const
{
    // The window's end is the end of the subject: a match cut by it reaches it, instead of
    // falling back to a shorter one that a look at the next character would allow.
    const re2::StringPiece subject(text.constData(), size_t(to));
    re2::StringPiece groups[LinkMatch::kGroups];
    // The whole match alone is the automaton's result; the groups take another pass over it.
    const int count = wholeOnly ? 1 : LinkMatch::kGroups - skippedGroups;
    if (!pattern.Match(subject, size_t(from), size_t(to), RE2::UNANCHORED, groups, count))
        return false;
    for (int i = 0; i < LinkMatch::kGroups; ++i) {
        match.groups[i] = {};
        // The label's groups follow the prefix's; the pattern without a label has none of them.
        if (i > m_prefixGroups && i <= m_prefixGroups + skippedGroups)
            continue;
        const re2::StringPiece &group = groups[i > m_prefixGroups ? i - skippedGroups : i];
        if (group.data() != nullptr)
            match.groups[i] = {qsizetype(group.data() - text.constData()), qsizetype(group.size())};
    }
    return true;
}

bool LinkScanner::search(const QByteArray &text, qsizetype from, qsizetype to, LinkMatch &match,
                         LabelReach &reach, bool wholeOnly) const
{
    if (!m_withoutLabel)
        return searchWith(*m_pattern, 0, text, from, to, match, wholeOnly);
    LinkMatch plain;
    const bool found = searchWith(*m_withoutLabel, m_labelGroups, text, from, to, plain, wholeOnly);
    // A label that the full pattern would prefer begins where the plain match does at the latest,
    // its opening character at most the prefix's one character later.
    const qsizetype labelsBefore = found ? std::min(to, plain.whole().start + 2) : to;
    const qsizetype open
        = QByteArrayView(text.constData() + from, labelsBefore - from).indexOf(m_labelOpen);
    // The close comes after the opening character and at least one more of the label.
    if (open >= 0 && labelMayClose(text, from + open + 2, to, reach))
        return searchWith(*m_pattern, 0, text, from, to, match, wholeOnly);
    match = plain;
    return found;
}

bool LinkScanner::labelMayClose(const QByteArray &text, qsizetype from, qsizetype to,
                                LabelReach &reach) const
{
    qsizetype scanFrom = from;
    if (reach.from >= 0 && reach.from <= from && reach.end <= to) {
        // Nothing closed up to reach.end. A close that does now reaches past it with its rest,
        // so it lies in the run of non-blank characters that runs into reach.end.
        qsizetype runStart = reach.end;
        while (runStart > from && !isSpace(text.at(runStart - 1)))
            --runStart;
        scanFrom = std::max(from, runStart);
    }
    const re2::StringPiece subject(text.constData(), size_t(to));
    // Without groups RE2 stops at the earliest match: whether there is one is all it tells.
    if (scanFrom < to
        && m_labelClose->Match(subject, size_t(scanFrom), size_t(to), RE2::UNANCHORED, nullptr, 0))
        return true;
    reach = {from, to};
    return false;
}

QList<LinkMatch> LinkScanner::matches(const QByteArray &text, bool wholeOnly) const
{
    QList<LinkMatch> found;
    if (!isValid())
        return found;
    // No match crosses a line feed, so the line bounds every search. Its end is looked up once
    // per line, not once per match: a long line of many links would be read again and again.
    qsizetype position = 0;
    qsizetype lineEnd = -1;
    LabelReach reach;
    while (position < text.size()) {
        if (lineEnd < position) {
            lineEnd = text.indexOf('\n', position);
            if (lineEnd < 0)
                lineEnd = text.size();
        }
        const LinkMatch match = nextOnLine(text, position, lineEnd, reach, wholeOnly);
        if (match.whole().start < 0) {
            position = lineEnd + 1;
            continue;
        }
        found.append(match);
        position = std::max(match.end(), position + 1);
    }
    return found;
}

LinkMatch LinkScanner::nextOnLine(const QByteArray &text, qsizetype from, qsizetype lineEnd,
                                  LabelReach &reach, bool wholeOnly) const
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
        if (!search(text, start, windowEnd, match, reach, wholeOnly)) {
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
