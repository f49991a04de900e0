#pragma once

#include <QString>
#include <QStringList>

// The link pattern's scanner beside the Perl-compatible engine the pattern was written for
// (QRegularExpression), each giving its matches as one comparable text: every match's eight
// groups as UTF-16 spans ("start-end ", -1 for a group that took no part), then "|".
namespace linkreference {

QString scannedSpans(const QString &text);
QString referenceSpans(const QString &text);

// The links the Perl-compatible engine's matches give, with the top-level domain it finds in
// each (as Utils::getUrlsFromText did before the scanner).
QStringList referenceLinks(const QString &text);

// The top-level domain of the first host, by the Perl-compatible engine and the domain pattern's
// look-behind (as Utils::topDomainFromUrl did before it ran on an automaton).
QString referenceTopDomain(const QString &text);

} // namespace linkreference
