#pragma once

#include <QMediaPlayer>
#include <QString>

#include <memory>

class DatabaseReader;
class QIODevice;

namespace vorlane {
class AttachmentDecryptor;
}

// A media player of stored attachments whose files stay encrypted on disk: setting
// attachmentId (also to the value it has) makes the player start over from the attachment's
// plaintext, read through a device that decrypts the file as the player reads and seeks
// (DecryptingFileDevice), so nothing decrypted is written anywhere and only what is being
// played is held in memory. A file that does not authenticate, or an id with no record, leaves
// an empty source: nothing plays. Attachments sealed for a group's or the account's key (small
// envelopes) are opened into memory.
//
// The interface creates it without arguments: it decrypts with the decryptor given to
// setDecryptor(), else the one of setDefaultDecryptor() (the program's). GUI thread; log
// category "decrypt_mediaplayer".
class DecryptMediaPlayer : public QMediaPlayer
{
    Q_OBJECT
    Q_PROPERTY(
        QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY attachmentIdChanged)
    // Whether the playback state is PlayingState (QMediaPlayer has no such property before 6.5).
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)

public:
    explicit DecryptMediaPlayer(QObject *parent = nullptr);
    ~DecryptMediaPlayer() override;

    // Not owned; must outlive every player using it.
    static void setDefaultDecryptor(const vorlane::AttachmentDecryptor *decryptor);
    void setDecryptor(const vorlane::AttachmentDecryptor *decryptor);

    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString &attachmentId);

    bool isPlaying() const { return m_playing; }

signals:
    void attachmentIdChanged(const QString &attachmentId);
    void playingChanged(bool playing);

private:
    void reload();
    std::unique_ptr<QIODevice> openAttachment(QString *nameHint);
    const vorlane::AttachmentDecryptor *decryptor() const;

    QString m_attachmentId;
    const vorlane::AttachmentDecryptor *m_decryptor = nullptr;
    std::unique_ptr<DatabaseReader> m_reader;
    QString m_readerPath;
    std::unique_ptr<QIODevice> m_device;
    bool m_playing = false;
};
