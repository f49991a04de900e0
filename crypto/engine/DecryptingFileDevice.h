#pragma once

#include "crypto/engine/FileCipher.h"

#include <QFile>
#include <QIODevice>
#include <QString>

namespace vorlane {

// The plaintext of an encrypted file of the symmetric format (see FileCipher), read-only and
// seekable, decrypted from the file as it is read: nothing decrypted is stored, in memory or on
// disk, beyond the blocks of the read in hand. That works because every CBC block of the content
// decrypts from its own ciphertext and the one before it (the file IV for the first).
//
// open() reads the whole file once and checks its HMAC before it succeeds, so content that does
// not authenticate never yields a byte. Log lines go to "cryptoengine" like FileCipher's, and
// begin with "decryptingDevice". Not thread-safe; one reader at a time.
class DecryptingFileDevice : public QIODevice
{
    Q_OBJECT

public:
    DecryptingFileDevice(const QString &path, const FileKeys &keys, QObject *parent = nullptr);
    ~DecryptingFileDevice() override;

    // ReadOnly only; false when the file does not open, is not of the format or fails its HMAC.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_plainSize; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    bool verify();

    QFile m_file;
    FileKeys m_keys;
    qint64 m_plainSize = 0;
};

} // namespace vorlane
