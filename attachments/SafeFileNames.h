#pragma once

#include <QString>

namespace vorlane {

// File names and paths built from names the user or a peer chose.
namespace SafeFileNames {

// A name that is one path component whatever a peer sent (core::cleanFileName): reserved and
// control characters and leading dots become "_", a blank name or one of only dots "untitled",
// cut to 200 UTF-8 bytes keeping its suffix.
QString safeName(const QString &name);
// The absolute path of name in folder, or, when that exists, the first free numbered name:
// base name + " (n)." + complete suffix (n = 1, 2, ...).
QString freeName(const QString &folder, const QString &name);
// True when path names an entry strictly inside folder (after resolving "." and "..").
bool isInside(const QString &folder, const QString &path);

} // namespace SafeFileNames

} // namespace vorlane
