#pragma once

#include <QString>
#include <QStringView>

namespace dwel::text {

// What a file system's name holds: 255 bytes of UTF-8.
constexpr qsizetype kMaxFileNameBytes = 255;

// The length of the longest start of text that takes at most maxBytes in UTF-8 and ends on a
// whole code point (a lone surrogate counts the three bytes of the replacement character that
// QString::toUtf8() writes for it). One pass that stops at the bound.
qsizetype prefixWithinUtf8(QStringView text, qsizetype maxBytes);
// name within maxBytes of UTF-8, cut at the end of its base name so that its suffix (from the
// last dot after the first character, itself cut to 32 bytes) stays; name itself when it fits.
QString cutKeepingSuffix(const QString &name, qsizetype maxBytes);
// A file name as it is stored when it comes from outside (a peer, the main device): cut to
// kMaxFileNameBytes keeping its suffix.
QString boundedFileName(const QString &name);

} // namespace dwel::text
