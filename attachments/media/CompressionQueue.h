#pragma once

#include "proto/attachment.qpb.h"

#include <QString>

#include <optional>

namespace vorlane {

// The compression stage's hold on the stored attachments: the attachment pipeline implements
// it over the writable attachments table, each call in a writable transaction of its own, and
// connects the table's updated signal to MediaCompressor::compress(). GUI thread only; it
// outlives the compressor.
//
// The compressor deletes only its own output, when no record takes it (a cancelled job, a
// record removed meanwhile). When it moves a record on with a compressed copy, the
// record's decryptedPath named the uncompressed copy until then; the pipeline deletes that
// copy once the compressed file has been encrypted, not before: an encryption or compression
// that is tried again needs it.
class CompressionQueue
{
public:
    virtual ~CompressionQueue() = default;

    // The stored attachment in Compression with the smallest time; none when there is none.
    virtual std::optional<Proto::Attachment> oldestInCompression() = 0;
    // Sets the stored attachment's loadingState to Encrypting and, when given, its
    // decryptedPath (empty for a compression that failed, so that the encryption stage sets
    // Error), and persists it. False when the attachment is no longer stored.
    virtual bool moveToEncrypting(qint64 attachmentId, const std::optional<QString> &decryptedPath)
        = 0;
};

} // namespace vorlane
