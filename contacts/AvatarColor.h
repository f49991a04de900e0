#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vorlane {

// The avatar colours a contact can get, "#RRGGBB" in upper case.
const QStringList &avatarColorPalette();

// The fixed avatar colour of the bytes (a contact's key hash text): the same in every run, as it
// follows a hash with a fixed seed. Any thread.
QString byteArrayToColor(const QByteArray &bytes);

} // namespace vorlane
