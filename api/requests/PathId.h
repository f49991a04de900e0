#pragma once

#include <QString>

namespace vorlane::PathId {

// Ids that the request classes put into a URL path. Anything outside the expected
// character set could change the path ("..", "/", "?", "%"), so such an id is refused.

// A stored media file's id: 1 to 64 letters, digits or "-".
bool isFileUuid(const QString &id);

// A user's server id: a UUID in its 8-4-4-4-12 hexadecimal form, either letter case.
bool isUserId(const QString &id);

} // namespace vorlane::PathId
