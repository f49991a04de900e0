#include "format/MarkupText.h"

namespace markdown {

namespace {

// The longest character reference taken as one ("&thetasym;" has eight letters).
constexpr qsizetype kMaxReference = 32;

bool isReferenceCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'#' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')
        || (u >= u'A' && u <= u'Z');
}

// The end of the character reference at `position` ("&name;" or "&#123;"), or -1.
qsizetype referenceEnd(QStringView text, qsizetype position)
{
    qsizetype end = position + 1;
    const qsizetype limit = std::min(text.size(), position + kMaxReference);
    while (end < limit && isReferenceCharacter(text.at(end)))
        ++end;
    return end > position + 1 && end < text.size() && text.at(end) == u';' ? end + 1 : -1;
}

bool opensAnchor(QStringView text, qsizetype position)
{
    return text.mid(position).startsWith(u"<a") && position + 2 < text.size()
        && (text.at(position + 2) == u' ' || text.at(position + 2) == u'>');
}

// The end of the markup at `position` (a "<" or a "&"), or -1 when it is plain text.
qsizetype markupEnd(QStringView text, qsizetype position, Anchors anchors)
{
    if (text.at(position) == u'&')
        return referenceEnd(text, position);
    if (anchors == Anchors::Keep && opensAnchor(text, position)) {
        const qsizetype close = text.indexOf(u"</a>", position);
        if (close >= 0)
            return close + 4;
    }
    const qsizetype close = text.indexOf(u'>', position);
    return close < 0 ? -1 : close + 1;
}

} // namespace

QString escapeAttribute(QStringView value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\'':
            escaped += QLatin1String("&#39;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString escapeAddress(QStringView address)
{
    QString escaped;
    escaped.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QStringView rest = address.mid(i);
        if (rest.startsWith(u"&lt;")) {
            escaped += QLatin1String("%3C");
            i += 3;
        } else if (rest.startsWith(u"&gt;")) {
            escaped += QLatin1String("%3E");
            i += 3;
        } else {
            switch (address.at(i).unicode()) {
            case u'\'':
                escaped += QLatin1String("%27");
                break;
            case u'"':
                escaped += QLatin1String("%22");
                break;
            case u'<':
                escaped += QLatin1String("%3C");
                break;
            case u'>':
                escaped += QLatin1String("%3E");
                break;
            default:
                escaped += address.at(i);
            }
        }
    }
    return escaped;
}

QString rewriteText(QStringView markup, Anchors anchors,
                    const std::function<QString(QStringView)> &rewrite)
{
    QString result;
    result.reserve(markup.size());
    qsizetype runStart = 0;
    qsizetype position = 0;
    while (position < markup.size()) {
        const QChar c = markup.at(position);
        const qsizetype end = c == u'<' || c == u'&' ? markupEnd(markup, position, anchors) : -1;
        if (end < 0) {
            ++position;
            continue;
        }
        if (position > runStart)
            result += rewrite(markup.mid(runStart, position - runStart));
        result += markup.mid(position, end - position);
        runStart = position = end;
    }
    if (runStart < markup.size())
        result += rewrite(markup.mid(runStart));
    return result;
}

} // namespace markdown
