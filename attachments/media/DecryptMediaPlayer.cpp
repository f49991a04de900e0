/*
 * Feeds a media player from an encrypted attachment file. Setting the id emits
 * attachmentIdChanged, which runs reload(): it detaches the old device, asks openAttachment() for
 * a new one and attaches that, or an empty buffer when there is none. openAttachment() finds the
 * record through a cached database reader, then either returns a device that decrypts as it is
 * read or decrypts the whole file into memory. The player does not own m_device, so it has to be
 * detached before the device is replaced or deleted.
 */
#include "attachments/media/DecryptMediaPlayer.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "crypto/engine/DecryptingFileDevice.h"
#include "database/DatabaseReader.h"

#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDecryptMediaPlayer, "decrypt_mediaplayer", QtDebugMsg)

using vorlane::AttachmentDecryptor;

namespace {

const AttachmentDecryptor *g_defaultDecryptor = nullptr;

// GStreamer finds the kind from the data, but the source needs a non-empty name; only a plain
// suffix of the peer's file name goes into it.
QString playerNameHint(const Proto::Attachment &record)
{
    // "clip.mp4" gives "attachment.mp4"; a name without a suffix, or with one such as "tar-gz",
    // gives plain "attachment".
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(record.fileName()).suffix();
    return plainSuffix.match(suffix).hasMatch() ? QStringLiteral("attachment.") + suffix
                                                : QStringLiteral("attachment");
}

} // namespace

DecryptMediaPlayer::DecryptMediaPlayer(QObject *parent) : QMediaPlayer(parent)
{
    // Connected before anyone else can be, so later receivers of the signal find the new source
    // already set.
    connect(this, &DecryptMediaPlayer::attachmentIdChanged, this, &DecryptMediaPlayer::reload);
    connect(this, &QMediaPlayer::playbackStateChanged, this, [this](PlaybackState state) {
        const bool playing = state == PlayingState;
        // A move between stopped and paused leaves the property false and must not signal a
        // change.
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit playingChanged(playing);
    });
}

DecryptMediaPlayer::~DecryptMediaPlayer()
{
    // The player lets go of the device before it is deleted.
    setSourceDevice(nullptr);
}

void DecryptMediaPlayer::setDefaultDecryptor(const AttachmentDecryptor *decryptor)
{
    g_defaultDecryptor = decryptor;
}

void DecryptMediaPlayer::setDecryptor(const AttachmentDecryptor *decryptor)
{
    m_decryptor = decryptor;
}

const AttachmentDecryptor *DecryptMediaPlayer::decryptor() const
{
    // Looked up at each load, so a default set after a player was created still reaches it.
    return m_decryptor ? m_decryptor : g_defaultDecryptor;
}

void DecryptMediaPlayer::setAttachmentId(const QString &attachmentId)
{
    m_attachmentId = attachmentId;
    emit attachmentIdChanged(m_attachmentId);
}

void DecryptMediaPlayer::reload()
{
    qCDebug(lcDecryptMediaPlayer) << "operator()" << m_attachmentId;
    // None first, so that the player loads again even when the same attachment comes back.
    setSourceDevice(nullptr);
    QString nameHint = QStringLiteral("attachment");
    // This assignment deletes the previous device, which the player has already let go of above.
    m_device = openAttachment(&nameHint);
    if (!m_device) {
        auto empty = std::make_unique<QBuffer>();
        empty->open(QIODevice::ReadOnly);
        m_device = std::move(empty);
    }
    setSourceDevice(m_device.get(), QUrl(nameHint));
}

std::unique_ptr<QIODevice> DecryptMediaPlayer::openAttachment(QString *nameHint)
{
    const AttachmentDecryptor *files = decryptor();
    bool isNumber = false;
    // The whole text must be a decimal number: "42" is accepted, while "" and "42x" leave the
    // player without an attachment.
    const qint64 id = m_attachmentId.toLongLong(&isNumber);
    if (!files || !isNumber)
        return nullptr;
    // The reader is kept between loads and replaced only when the decryptor now in use names
    // another database.
    if (!m_reader || m_readerPath != files->databasePath()) {
        m_readerPath = files->databasePath();
        m_reader = std::make_unique<DatabaseReader>(m_readerPath);
    }
    const auto record = AttachmentDecryptor::loadRecord(*m_reader, id);
    if (!record)
        return nullptr;
    *nameHint = playerNameHint(*record);

    const vorlane::FileKeys keys = AttachmentDecryptor::keysOf(*record);
    // With a file key in the record, decryption happens as the player reads; without one, the file
    // goes through decrypt() as a whole.
    if (!keys.aesKey.isEmpty()) {
        auto device
            = std::make_unique<vorlane::DecryptingFileDevice>(record->encryptedPath(), keys);
        if (!device->open(QIODevice::ReadOnly)) {
            qCWarning(lcDecryptMediaPlayer) << "operator()"
                                            << "Attachment does not decrypt" << id;
            return nullptr;
        }
        return device;
    }
    QFile source(record->encryptedPath());
    auto buffer = std::make_unique<QBuffer>();
    // Nothing is decrypted unless both ends are open, and a failure drops the buffer with whatever
    // was written to it.
    if (!source.open(QIODevice::ReadOnly) || !buffer->open(QIODevice::WriteOnly)
        || !files->decrypt(*m_reader, *record, &source, buffer.get())) {
        qCWarning(lcDecryptMediaPlayer) << "operator()"
                                        << "Attachment does not decrypt" << id;
        return nullptr;
    }
    // The buffer was open for writing only; opening it again allows reading and starts at position
    // 0, with the data kept.
    buffer->close();
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}
