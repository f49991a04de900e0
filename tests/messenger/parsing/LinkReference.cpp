/*
 * Runs a text through the link scanner or through QRegularExpression and writes the matches of
 * both in one span format, so that a test can compare them as plain strings. Both sides must keep
 * the same separators, and the scanner's byte offsets become UTF-16 positions first, as the
 * reference counts in those.
 */
#include "LinkReference.h"

#include "messenger/parsing/LinkScanner.h"
#include "messenger/parsing/LinkUtils.h"

#include <QRegularExpression>

namespace linkreference {

namespace {

void addSpan(QString &out, qsizetype start, qsizetype end)
{
    out += QString::number(start) + u'-' + QString::number(end) + u' ';
}

const QRegularExpression &referencePattern()
{
    static const QRegularExpression pattern(Utils::linkPattern());
    return pattern;
}

} // namespace

QString referenceTopDomain(const QString &text)
{
    static const QRegularExpression pattern(QString::fromUtf8(
        "(?<![\\w\\$\\-\\_%=\\.])(?:([a-zA-Z]+)://)?((?:[A-Za-zА-ЯЁа-яё0-9\\-\\_]+\\.){1,10}"
        "([A-Za-zрф\\-\\d]{2,22})(\\:\\d+)?)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(3) : QString();
}

QString scannedSpans(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Byte offsets of the scanner to UTF-16 positions.
    const auto position = [&](qsizetype byte) {
        // Counts the UTF-16 units of the bytes before the offset: in "б.ru" byte 3 becomes
        // position 2.
        return QString::fromUtf8(utf8.left(byte)).size();
    };
    QString out;
    for (const vorlane::LinkMatch &match : Utils::linkScanner().matches(utf8)) {
        for (const vorlane::LinkMatch::Range &group : match.groups) {
            if (group.start < 0)
                addSpan(out, -1, -1);
            else
                addSpan(out, position(group.start), position(group.start + group.size));
        }
        out += u'|';
    }
    return out;
}

QString referenceSpans(const QString &text)
{
    QString out;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Qt gives -1 for both ends of a group without a part, matching what scannedSpans writes.
        for (int group = 0; group < vorlane::LinkMatch::kGroups; ++group)
            addSpan(out, match.capturedStart(group), match.capturedEnd(group));
        out += u'|';
    }
    return out;
}

QStringList referenceLinks(const QString &text)
{
    QStringList links;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        // The domain is sought in the candidate alone, so the look-behind does not see what
        // precedes it in the text.
        const QString candidate = it.next().captured(0);
        if (Utils::validTopDomain(referenceTopDomain(candidate).toLower().toStdString()))
            links.append(candidate);
    }
    return links;
}

} // namespace linkreference
