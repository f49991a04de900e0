#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane {

// One text frame of the event channel in nchan's meta framing:
//     "id: <time:tag>\ncontent-type: <type>\n\n<body>"
// The header lines end at the first empty line and everything after it is the body, so a
// body holding line feeds cannot forge an id; a frame without an empty line is split at
// every line feed, its last piece the body. A later "id: " line replaces an earlier one;
// other header lines are ignored.
struct EventFrame
{
    QString id; // empty when the frame has no "id: " line
    QString contentType;
    QString body;

    static EventFrame parse(const QString &text);

    // The body percent-decoded (a percent sign and two hexadecimal digits become the byte
    // they name), as UTF-8 bytes.
    QByteArray decodedBody() const;
};

} // namespace vorlane
