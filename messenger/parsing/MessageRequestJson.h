#pragma once

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QByteArray>
#include <QJsonObject>

// The message request JSON as this client writes it: the plaintext of one chat message, packed
// with the binary previews of its attachment into a MessagePacket and then sealed for each
// receiver. Ids and sizes are written as decimal strings, times as "yyyy-MM-dd HH:mm:ss.zzz" in
// UTC; keys that carry nothing are left out.
namespace vorlane::MessageRequestJson {

// "requestType" "message", "messageid", "body", "sendtime", "replymessageid",
// "expirationInterval" -1, "silent", "systemType" when not 0 and "forwardEntity" when the message
// is a forward.
QJsonObject messageRequest(const Proto::Message &message);
// "messageId" and "fingerprint"; the original author's fields when the original fingerprint is
// known.
QJsonObject forwardEntity(const Proto::Message &message);
// One "documents" entry; "meta" by the attachment's kind, left out when empty.
QJsonObject documentEntry(const Proto::Attachment &attachment);
// {"request": request, "requestId": requestId}.
QJsonObject rootDocument(const QJsonObject &request, qint64 requestId);

// The packed packet of one message: its root document, with a "documents" entry when attachment
// is given and, for an image or a video, preview as the first chunk. Empty, with a warning, when
// the message holds no text, no attachment and no forward: there is nothing to send.
QByteArray packMessage(const Proto::Message &message, const Proto::Attachment *attachment,
                       const QByteArray &preview, qint64 requestId);

} // namespace vorlane::MessageRequestJson
