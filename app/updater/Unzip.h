#pragma once

#include <QString>

namespace utils {

// Unpacks the archive at path into the folder that holds it with the system's unzip tool
// (/usr/bin/unzip), overwriting files without asking and with no standard input, so it never waits
// on a prompt. Blocks until the tool ends: never call it on the GUI thread. True only when the
// tool ran and exited with status 0. Check the archive (UpdateArchive) first: this runs the tool
// on whatever it is given.
bool unzip(const QString &path);

} // namespace utils
