#pragma once

#include <QString>

namespace Proto {
class Attachment;
}

namespace vorlane {

// Deletes the files of one stored attachment. Stored paths and names may come from an older
// build, an import or a corrupted row, so nothing outside the account folder is touched: the
// encrypted file, the plain file the record names (decryptedPath), the plain copy named by the
// internal name with its "_compressed.jpg" and "_compressed.mp4" forms, and the video preview
// only when they lie inside it; the files derived from the
// encrypted file (its base name, up to the first dot, followed by anything, compared without
// regard to case and literally, so "*" or "[a]" in a name match only themselves) only when the
// encrypted file lies inside the account's "files/" folder; the folder "files/" + internal name
// only when that name is one path component. Failures are ignored.
namespace AttachmentFileRemoval {

void removeStoredFiles(const QString &accountFolder, const Proto::Attachment &attachment);

// A stored name that is safe to use as one component below a folder: not empty, not "." or
// "..", no path separator.
bool isSingleComponent(const QString &name);

} // namespace AttachmentFileRemoval

} // namespace vorlane
