#pragma once

#include "proto/attachment.qpb.h"

#include <QSharedPointer>
#include <QString>

class DatabaseManager;

namespace vorlane {

// The stored attachment records as the pipeline's stages use them: the table is the queue, and
// each stage takes the oldest record in its own state. GUI thread (the writable persistors).
namespace AttachmentRecords {

// The stored record with the smallest time in that state; null when there is none.
QSharedPointer<Proto::Attachment> oldestInState(DatabaseManager *db,
                                                Proto::LoadingStateGadget::LoadingState state);
QSharedPointer<Proto::Attachment> load(DatabaseManager *db, qint64 attachmentId);
// Writes the record in a writable transaction of its own (or the one open); false on failure.
bool persist(DatabaseManager *db, const Proto::Attachment &record);
// Sets the status of the message that carries the attachment, when one does.
bool markCarrier(DatabaseManager *db, qint64 attachmentId, const QString &status);

// Sets the file mode the account folder asks for: 0600 for files, 0700 for folders.
bool makePrivate(const QString &path);

} // namespace AttachmentRecords

} // namespace vorlane
