// Import stage of the attachments: one record per server document, with the sub-record of its
// kind, and the maps that tie the main device's messages to them.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "foundation/text/FileNameLength.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "sync/ImportRowWriter.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QJsonDocument>
#include <QJsonObject>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// Uses the standard alphabet with padding, not the URL-safe one the key hashes get. Base64 is
// plain ASCII, so fromLatin1 loses nothing.
QString standardBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Fills in the one sub-record that matches the kind. The file name and size must already be set on
// the attachment, because the document branch copies them from there. A kind with no branch, such
// as "unknown", leaves the attachment without a sub-record.
void setKindRecord(Proto::Attachment &attachment, const QString &kind, const QVariantMap &metadata,
                   const QByteArray &preview)
{
    // A key the metadata lacks yields a default QVariant, so the number is 0 and the text below is
    // empty; neither stops the import.
    const auto number = [&metadata](const char *key) {
        return metadata.value(QLatin1String(key)).toInt();
    };
    const auto text = [&metadata](const char *key) {
        return metadata.value(QLatin1String(key)).toString();
    };
    if (kind == QLatin1String("image")) {
        Proto::AttachmentImage image;
        image.setWidth(number("width"));
        image.setHeight(number("height"));
        image.setPreview(preview);
        attachment.setImage(image);
    } else if (kind == QLatin1String("video")) {
        Proto::AttachmentVideo video;
        video.setWidth(number("width"));
        video.setHeight(number("height"));
        video.setDuration(number("duration"));
        video.setPreview(preview);
        attachment.setVideo(video);
    } else if (kind == QLatin1String("document")) {
        Proto::AttachmentDocument document;
        document.setFileName(attachment.fileName());
        document.setFileSize(attachment.size());
        attachment.setDocument(document);
    } else if (kind == QLatin1String("contact")) {
        Proto::AttachmentContact contact;
        contact.setContactName(text("name"));
        attachment.setContact(contact);
    } else if (kind == QLatin1String("voice")) {
        Proto::AttachmentVoice voice;
        voice.setDuration(number("duration"));
        attachment.setVoice(voice);
    } else if (kind == QLatin1String("audio")) {
        Proto::AttachmentAudio audio;
        audio.setDuration(number("duration"));
        audio.setArtist(text("artist"));
        audio.setTitle(text("title"));
        attachment.setAudio(audio);
    } else if (kind == QLatin1String("location")) {
        attachment.setLocation(Proto::AttachmentLocation());
    }
}

} // namespace

// Guesses the kind from which keys are present, never from their values. The order of the tests
// decides when several match: a map with both "name" and "preview" is a contact, and one with
// "artist" and "duration" is audio.
QString metadataToType(const QMap<QString, QVariant> &metadata)
{
    const auto has = [&metadata](const char *key) {
        return metadata.contains(QLatin1String(key));
    };
    // Text that is not a JSON object also arrives here as an empty map, so an attachment with
    // broken metadata becomes a document.
    if (metadata.isEmpty())
        return QStringLiteral("document");
    if (has("name"))
        return QStringLiteral("contact");
    if (has("artist"))
        return QStringLiteral("audio");
    if (has("voice"))
        return QStringLiteral("voice");
    // A preview belongs to images and videos alike; the duration tells them apart.
    if (has("preview"))
        return has("duration") ? QStringLiteral("video") : QStringLiteral("image");
    // Without a preview the key set must match exactly. Width and height alone make an image, and
    // with duration they make a video, but a fourth key next to those three gives "unknown".
    if (metadata.size() == 2 && has("width") && has("height"))
        return QStringLiteral("image");
    if (metadata.size() == 3 && has("width") && has("height") && has("duration"))
        return QStringLiteral("video");
    return QStringLiteral("unknown");
}

// Reads the table row by row and hands finished records to the writer, so the records are not
// first gathered in a list as the chats are. On the way it fills the maps from message id to kind,
// file name and attachment id.
bool MainDeviceImport::importAttachments()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing attachments";
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Attachments;"),
                    {QStringLiteral("id"), QStringLiteral("filename"),
                     QStringLiteral("total_length"), QStringLiteral("loading_offset"),
                     QStringLiteral("time_created"), QStringLiteral("aes_key"),
                     QStringLiteral("iv"), QStringLiteral("hmac_key"), QStringLiteral("preview"),
                     QStringLiteral("metadata"), QStringLiteral("server_document_udid"),
                     QStringLiteral("message_id")});
    // Declared before the writer, whose callback holds only the raw pointer: locals are destroyed
    // in reverse order, so the persistor handle outlives the writer.
    const dwel::persistor::PersistorPtr persistor = m_context.db->wattachments();
    ImportRowWriter<ObjectPtr> writer(
        m_context.pool, kChunk,
        [persistor = persistor.data()](const ObjectPtr &record) {
            return persistor->prepareRow(record);
        },
        writesTo(persistor));
    QHash<QString, qint64> documentUuidToAttachmentId;
    int unreadable = 0;
    // A failed write ends the reading early; finish() and reportWrites() below turn it into the
    // result.
    while (!writer.failed() && rows.next()) {
        qint64 id = 0;
        qint64 messageId = 0;
        qint64 size = 0;
        qint64 created = 0;
        // A row with any of these four numbers unreadable is counted and left out, and the import
        // goes on with the next.
        if (!rows.readInteger(QStringLiteral("id"), &id, false)
            || !rows.readInteger(QStringLiteral("message_id"), &messageId, false)
            || !rows.readInteger(QStringLiteral("total_length"), &size)
            || !rows.readInteger(QStringLiteral("time_created"), &created)) {
            ++unreadable;
            continue;
        }
        const QString document = rows.text(QStringLiteral("server_document_udid"));
        // Such a row gets no record, kind or file name; only its id is kept, under its message.
        if (document == QLatin1String("unused")) {
            m_unusedAttachments.insert(messageId, id);
            continue;
        }
        const QString fileName = rows.text(QStringLiteral("filename"));
        const QString metadataText = rows.text(QStringLiteral("metadata"));
        const QVariantMap metadata
            = QJsonDocument::fromJson(metadataText.toUtf8()).object().toVariantMap();
        QString kind = QStringLiteral("document");
        // The name's ending outranks the metadata, so a location stays one whatever its JSON
        // holds. Without metadata text the kind remains "document".
        if (fileName.endsWith(QLatin1String("location")))
            kind = QStringLiteral("location");
        else if (!metadataText.isEmpty())
            kind = metadataToType(metadata);
        // Kind and name are noted before the check for a known document, because a message that
        // shares another's document still needs its own entries.
        m_messageIdToKind.insert(messageId, kind);
        const QString storedName = dwel::text::boundedFileName(fileName);
        m_messageIdToFileName.insert(messageId, storedName);
        // One document gives one record. If rows 5 and 6 name the same document for messages 10
        // and 11, row 5 is stored, and row 6 only maps message 11 to attachment 5.
        const auto known = documentUuidToAttachmentId.constFind(document);
        if (known != documentUuidToAttachmentId.cend()) {
            m_messageIdToAttachmentId.insert(messageId, known.value());
            continue;
        }
        documentUuidToAttachmentId.insert(document, id);
        m_messageIdToAttachmentId.insert(messageId, id);
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Attachment>();
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(object);
        attachment->setAttachmentId(id);
        attachment->setMessageId(messageId);
        attachment->setUuid(document);
        attachment->setAesKey(standardBase64(rows.bytes(QStringLiteral("aes_key"))));
        attachment->setIv(standardBase64(rows.bytes(QStringLiteral("iv"))));
        attachment->setHmacKey(standardBase64(rows.bytes(QStringLiteral("hmac_key"))));
        attachment->setFileName(storedName);
        // The record starts paused with no bytes loaded, whatever progress the source row had.
        attachment->setLoadingState(Proto::LoadingStateGadget::ForcePaused);
        attachment->setTime(created);
        attachment->setSize(size);
        attachment->setBytesLoaded(0);
        // Comes after the name and size are set, since the document sub-record reads them back
        // from the attachment.
        setKindRecord(*attachment, kind, metadata, rows.bytes(QStringLiteral("preview")));
        writer.append(object);
    }
    // The writer is finished even when reading failed; the read error is then checked first and
    // decides the result.
    const bool written = writer.finish();
    if (!rows.ok())
        return false;
    leaveOutUnreadable("Attachments", unreadable);
    qCDebug(lcSync) << "importDatabase"
                    << "persisting attachments" << writer.count();
    if (!reportWrites(persistor, written, writer.duplicates()))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "finishing transaction";
    return true;
}

} // namespace vorlane
