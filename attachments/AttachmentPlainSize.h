#pragma once

#include <QtGlobal>

namespace Proto {
class Attachment;
}

namespace vorlane {

// The size of an attachment's own file. The record's size is that of the file as it travels,
// encrypted (the message carries it so to the peer, and the transfer counts against it), so it
// is not the one to show:
// - before the encryption (no keys yet) the record's size is the plain one;
// - with the encrypted file on disk its first piece names it, when that agrees with the
//   record's size;
// - otherwise (a received file not downloaded yet) the smallest plain size whose encrypted form
//   has the record's size, at most 15 bytes short; a size of no such form is taken as it is.
// Reads at most 16 bytes of a file; any thread.
namespace AttachmentPlainSize {

qint64 of(const Proto::Attachment &record);

} // namespace AttachmentPlainSize

} // namespace vorlane
