#pragma once

#include "attachments/media/PlaybackSource.h"

class DatabaseReader;

namespace vorlane {
class AttachmentDecryptor;
}

// The plaintext of a stored attachment whose file stays encrypted on disk: read through a
// device that decrypts the file as the player reads and seeks (DecryptingFileDevice), so
// nothing decrypted is written anywhere and only what is being played is held in memory.
// Attachments sealed for a group's or the account's key (small envelopes) are opened into
// memory. Records are read through a connection of its own.
//
// It decrypts with the decryptor it is given, else the one of setDefaultDecryptor() (the
// program's). GUI thread; log category "stored_playback_source".
class StoredPlaybackSource : public PlaybackSource
{
public:
    // Not owned; must outlive the source.
    explicit StoredPlaybackSource(const vorlane::AttachmentDecryptor *decryptor = nullptr);
    ~StoredPlaybackSource() override;

    // Not owned; must outlive every source using it.
    static void setDefaultDecryptor(const vorlane::AttachmentDecryptor *decryptor);

    std::unique_ptr<QIODevice> open(const QString &attachmentId, QString *nameHint) override;

private:
    const vorlane::AttachmentDecryptor *decryptor() const;

    const vorlane::AttachmentDecryptor *m_decryptor = nullptr;
    std::unique_ptr<DatabaseReader> m_reader;
    QString m_readerPath;
};
