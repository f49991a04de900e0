/*
 * Turns an attachment id into a device from which a player reads the plaintext. open() picks a
 * decryptor, loads the record through a database reader kept between calls, and branches on the
 * record's keys: with an AES key it returns a device that decrypts as it is read, otherwise it
 * decrypts the whole file into a memory buffer. The caller owns the returned device, and null
 * means there is nothing to play.
 */
#include "attachments/media/StoredPlaybackSource.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "crypto/engine/DecryptingFileDevice.h"
#include "database/DatabaseReader.h"

#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcStoredPlaybackSource, "stored_playback_source", QtDebugMsg)

using vorlane::AttachmentDecryptor;

namespace {

const AttachmentDecryptor *g_defaultDecryptor = nullptr;

// GStreamer finds the kind from the data, but the source needs a non-empty name; only a plain
// suffix of the peer's file name goes into it.
QString playerNameHint(const Proto::Attachment &record)
{
    // "clip.MP4" gives "attachment.MP4"; a suffix that is missing, longer than eight characters or
    // punctuated gives plain "attachment".
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(record.fileName()).suffix();
    return plainSuffix.match(suffix).hasMatch() ? QStringLiteral("attachment.") + suffix
                                                : QStringLiteral("attachment");
}

} // namespace

StoredPlaybackSource::StoredPlaybackSource(const AttachmentDecryptor *decryptor)
    : m_decryptor(decryptor)
{ }

StoredPlaybackSource::~StoredPlaybackSource() = default;

void StoredPlaybackSource::setDefaultDecryptor(const AttachmentDecryptor *decryptor)
{
    g_defaultDecryptor = decryptor;
}

const AttachmentDecryptor *StoredPlaybackSource::decryptor() const
{
    return m_decryptor ? m_decryptor : g_defaultDecryptor;
}

std::unique_ptr<QIODevice> StoredPlaybackSource::open(const QString &attachmentId,
                                                      QString *nameHint)
{
    // Chosen at each call, so a source without a decryptor of its own follows later changes of the
    // default.
    const AttachmentDecryptor *files = decryptor();
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber);
    if (!files || !isNumber)
        return nullptr;
    // The reader is reused until the decryptor names another database path, and then replaced, so
    // records are not looked up in the previous database.
    if (!m_reader || m_readerPath != files->databasePath()) {
        m_readerPath = files->databasePath();
        m_reader = std::make_unique<DatabaseReader>(m_readerPath);
    }
    const auto record = AttachmentDecryptor::loadRecord(*m_reader, id);
    if (!record)
        return nullptr;
    *nameHint = playerNameHint(*record);

    const vorlane::FileKeys keys = AttachmentDecryptor::keysOf(*record);
    if (!keys.aesKey.isEmpty()) {
        auto device
            = std::make_unique<vorlane::DecryptingFileDevice>(record->encryptedPath(), keys);
        if (!device->open(QIODevice::ReadOnly)) {
            qCWarning(lcStoredPlaybackSource) << "open"
                                              << "Attachment does not decrypt" << id;
            return nullptr;
        }
        return device;
    }
    QFile source(record->encryptedPath());
    auto buffer = std::make_unique<QBuffer>();
    if (!source.open(QIODevice::ReadOnly) || !buffer->open(QIODevice::WriteOnly)
        || !files->decrypt(*m_reader, *record, &source, buffer.get())) {
        qCWarning(lcStoredPlaybackSource) << "open"
                                          << "Attachment does not decrypt" << id;
        return nullptr;
    }
    // Reopening moves the position back to the start, where the player begins, and makes the
    // buffer read-only; the decrypted bytes stay in it.
    buffer->close();
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}
