#pragma once

#include <QString>
#include <QStringList>

// The link pattern's scanner beside the Perl-compatible engine the pattern was written for
// (QRegularExpression), each giving its matches as one comparable text: every match's eight
// groups as UTF-16 spans ("start-end ", -1 for a group that took no part), then "|".
namespace linkreference {

QString scannedSpans(const QString &text);
QString referenceSpans(const QString &text);

// The links the Perl-compatible engine's matches give (as Utils::getUrlsFromText did before the
// scanner).
QStringList referenceLinks(const QString &text);

} // namespace linkreference
