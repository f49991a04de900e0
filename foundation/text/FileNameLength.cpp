/*
 * Shortens file names to a limit counted in UTF-8 bytes, not characters. The suffix is measured
 * first and the base name gets the bytes left over, both cut by the same code point counter.
 */
#include "foundation/text/FileNameLength.h"

namespace dwel::text {

namespace {

constexpr qsizetype kMaxSuffixBytes = 32;

} // namespace

qsizetype prefixWithinUtf8(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode());
        // "é" counts 2, "€" 3 and an emoji outside the BMP 4; only the last takes two UTF-16
        // units.
        const qsizetype width = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return i;
}

QString cutKeepingSuffix(const QString &name, qsizetype maxBytes)
{
    if (prefixWithinUtf8(name, maxBytes) == name.size())
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QStringView suffix;
    QStringView base = name;
    // A dot at index 0 starts no suffix: ".profile" is all base name.
    if (dot > 0) {
        suffix = base.mid(dot);
        suffix = suffix.first(prefixWithinUtf8(suffix, kMaxSuffixBytes));
        base = base.first(dot);
    }
    // 300 letters plus ".txt" at 255 bytes: the suffix takes 4, room is 251, and the result is
    // exactly 255.
    const qsizetype room = maxBytes - suffix.toUtf8().size();
    return base.first(prefixWithinUtf8(base, room)).toString() + suffix.toString();
}

QString boundedFileName(const QString &name)
{
    return cutKeepingSuffix(name, kMaxFileNameBytes);
}

} // namespace dwel::text
