#pragma once

#include <QSize>
#include <QString>

class QImage;

// File names of stored avatars. A key (a pkHash in either Base64 alphabet, a group uuid, or a
// fixed name such as "favorites") is normalised by decoding it as Base64 and encoding the bytes
// again in the URL-safe alphabet with "=" kept, so both spellings of one pkHash name the same
// files. The base image of a key is N + ".png", its scaled copies N + "_<w>x<h>.png". A key that
// normalises to nothing ("", "0") names no file at all.
namespace AvatarFiles {

QString normalizedKey(const QString &key);

// folder + "/" + N + ("_<w>x<h>" when both sides are above 0) + ".png"; empty for a key that
// names no file.
QString path(const QString &folder, const QString &key, const QSize &size = QSize());

// Whether fileName is one of the key's own files: its base file (when withBase) or one of its
// scaled copies. A file of another key never matches, even when that key's name begins with
// this one's.
bool isFileOf(const QString &fileName, const QString &normalizedKey, bool withBase);

// Removes the key's own files in folder (base file when withBase, and the scaled copies).
void removeFiles(const QString &folder, const QString &normalizedKey, bool withBase);

// Writes the image as PNG through a staging file renamed into place, so that a reader on another
// thread sees the old file, no file or the whole new one.
bool writePng(const QImage &image, const QString &path, int quality);

} // namespace AvatarFiles
