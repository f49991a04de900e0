#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// Turns a downloaded update archive into unpacked files beside it, but only when it is the
// archive that was announced: its SHA-256 digest must equal the one the update notice gave, and
// every entry must stay inside the folder (UpdateArchive). Blocks (hashing and the unzip tool):
// run it on a worker thread.
class UpdatePackage
{
public:
    enum Result { Unpacked, NoDigest, UnreadableFile, DigestMismatch, UnsafeArchive, UnzipFailed };

    static Result unpack(const QString &archivePath, const QString &expectedSha256Hex);
    // The SHA-256 of the file in lower-case hex; empty when the file cannot be read.
    static QByteArray sha256Hex(const QString &path);
    static const char *describe(Result result);
};

} // namespace core
