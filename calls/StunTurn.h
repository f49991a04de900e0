#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace vorlane::calls {

// One ICE server of a call, as the server hands them out per call ("turns" of the call
// pushes and of the session answer). The credentials are valid for that call only.
struct StunTurn
{
    QString uri;
    QString username;
    QString password;

    // The entries of a "turns" array of objects with "uri", "username" and "password", in
    // array order; a missing key reads as an empty text, an element that is not an object as
    // an entry of empty texts.
    static QList<StunTurn> listFromJson(const QJsonArray &array);
};

} // namespace vorlane::calls
