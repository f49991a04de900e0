#pragma once

#include <QString>

namespace core {

// A look into an update archive before anything of it is written: every entry must be a plain
// relative path (no leading "/", no "." or ".." component, no backslash or drive letter, no
// control character) and a regular file or folder (no symbolic link). Reads the archive's
// directory through libzip; thread-safe (one archive handle per call).
class UpdateArchive
{
public:
    enum Check { Safe, Unreadable, UnsafeEntry };

    // reason, when given, receives a short text for the log (never an entry's content).
    static Check check(const QString &archivePath, QString *reason = nullptr);
    static bool isSafeEntryName(const QString &name);
};

} // namespace core
