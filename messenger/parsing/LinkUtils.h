#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace vorlane {
class LinkScanner;
}

// Links in message text. A candidate counts as a link only when its top-level domain is a real
// one (the table built from the root zone lists), so that file names and two words joined by a
// full stop are left alone. The patterns and the table are built once, on first use, and only
// read afterwards: safe on any thread.
namespace Utils {

// Every match of the link pattern whose top-level domain is in the table, whole (with a leading
// "@", a bracketed label and trailing punctuation), in order, duplicates kept. A candidate longer
// than the scanner's search window (LinkScanner) runs to the next white space.
QStringList getUrlsFromText(const QString &text);

// The top-level domain of the first host in text; a null string when there is none.
QString topDomainFromUrl(const QString &text);

// Whether the table holds exactly these bytes (the caller lower-cases first).
bool validTopDomain(const std::string &topDomain);

// Whether the first host in a link candidate has a top-level domain of the table.
bool hasValidTopDomain(const QString &candidate);

// Whether the text a link shows reads as a web address other than the target it opens, as in
// "[https://mybank.com](https://evil.com/login)": the person would be misled about where the
// click leads. A text that is no address (words, a name) never misleads. An address is read
// without regard to case in its scheme and host, a trailing "/", a leading "www." or a default
// port; without a scheme it takes the target's. Hosts are compared in their ASCII form, so a
// look-alike letter of another script makes another address.
bool linkTextMisleads(const QString &text, const QString &target);

// The link pattern every client of the network matches with. Groups: 1 "@", 2 bracketed label,
// 3 "(" after it, 4 address, 5 scheme, 6 top-level domain, 7 trailing punctuation.
QString linkPattern();

// The link pattern's scanner, in linear time on any input.
const vorlane::LinkScanner &linkScanner();

} // namespace Utils
