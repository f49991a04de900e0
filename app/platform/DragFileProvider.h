#pragma once

#include <QString>

namespace core {

// Writes the decrypted content of an attachment to a plain file, for dragging it out of the
// window. Implemented by the attachment pipeline.
class DragFileProvider
{
public:
    virtual ~DragFileProvider() = default;
    // Writes the attachment's decrypted bytes to targetPath (which does not exist yet); false when
    // the attachment is unknown or cannot be decrypted.
    virtual bool writeDecryptedFile(const QString &attachmentId, const QString &targetPath) = 0;
};

} // namespace core
