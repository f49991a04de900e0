#pragma once

#include <QByteArray>
#include <QString>

// Files that hold private keys. They are never readable by others at any moment: the bytes go
// into a new file created owner-only (0600) beside the target and renamed over it once written
// and synced, and parent folders that do not exist yet are created owner-only (0700).
namespace vorlane::SecretFile {

// False with *error set when anything fails; the target is then unchanged.
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace vorlane::SecretFile
