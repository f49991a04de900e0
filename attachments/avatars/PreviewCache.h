#pragma once

#include "crypto/engine/FileCipher.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace vorlane {

// The encrypted cache of one attachment's preview at one requested size, at
// files/<internal file name>/<version-5 UUID of the size>. The preview is never encrypted under
// the attachment's own key and IV: its key pair is derived from the attachment's keys for this
// cache alone (HKDF-SHA256, the internal file name and the size in the info) and every write
// draws a fresh IV, stored as the file's first 16 bytes ahead of the encrypted file format.
// A cache is written only for content that decoded; one that does not authenticate is removed.
//
// Only attachments with keys of their own (symmetric) have a cache. Any thread; two writers of
// one cache each rename a complete file into place.
class PreviewCache
{
public:
    PreviewCache(const QString &filesFolder, const QString &internalFileName, const QSize &size,
                 const FileKeys &attachmentKeys);

    // The preview path of the file manager's scheme: filesFolder/id/<UUID v5 of "<w><h>" in the
    // namespace of id read as a UUID>; the folder is made only by write(). Empty for an id that
    // is not a single plain path component.
    static QString previewPath(const QString &filesFolder, const QString &id, const QSize &size);

    // A symmetric attachment with a usable internal file name.
    bool isUsable() const { return !m_path.isEmpty() && !m_keys.isEmpty(); }
    QString path() const { return m_path; }
    bool exists() const;
    // The cached bytes; empty when there is no cache or it does not authenticate (then it is
    // removed).
    QByteArray read() const;
    bool write(const QByteArray &plain) const;

private:
    QString m_path;
    FileKeys m_keys; // the derived ones
};

} // namespace vorlane
