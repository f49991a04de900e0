#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;
class QTemporaryFile;

namespace vorlane {

// Holds decrypted output back from its target until the input has been verified, so that a
// failed decryption leaves nothing decrypted behind:
// - a QSaveFile target is written directly and committed, or its writing cancelled;
// - a QFile target (with a file name) is replaced through a QSaveFile of the same path: the
//   plaintext goes to a temporary file renamed into place on commit, and the target file keeps
//   what the caller left in it (nothing, when opened for writing) on failure;
// - a QBuffer target is written directly and cut back to its starting size on failure;
// - any other device gets the plaintext on commit, staged until then in a private (0600)
//   temporary file that is removed either way, so memory stays flat whatever the size.
// Not thread-safe; one instance per decryption.
class StagedOutput
{
public:
    explicit StagedOutput(QIODevice *target);
    ~StagedOutput(); // discards what was not committed
    Q_DISABLE_COPY_MOVE(StagedOutput)

    // Prepares the staging; false when it cannot be set up (see errorString()). Nothing is
    // written, committed or discarded before it succeeded.
    bool begin();
    // Returns the number of bytes accepted, which is length unless the write failed.
    qint64 write(const char *data, qint64 length);
    // Hands the output over and closes the target.
    bool commit();
    void discard();

    QString errorString() const { return m_error; }

private:
    enum class Mode { SaveFile, ReplaceFile, Buffer, Staged };
    bool copyStaged();

    QIODevice *m_target;
    Mode m_mode;
    std::unique_ptr<QSaveFile> m_replacement;
    std::unique_ptr<QTemporaryFile> m_staging;
    qint64 m_bufferStart = 0;
    bool m_started = false;
    bool m_finished = false;
    QString m_error;
};

} // namespace vorlane
