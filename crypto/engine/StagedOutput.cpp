#include "crypto/engine/StagedOutput.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <openssl/crypto.h>

namespace vorlane {

namespace {

constexpr qint64 kCopyChunk = 64 * 1024;

QFile *namedFile(QIODevice *device)
{
    auto *file = qobject_cast<QFile *>(device);
    return file && !file->fileName().isEmpty() ? file : nullptr;
}

} // namespace

StagedOutput::StagedOutput(QIODevice *target) : m_target(target)
{
    if (qobject_cast<QSaveFile *>(target))
        m_mode = Mode::SaveFile;
    else if (namedFile(target))
        m_mode = Mode::ReplaceFile;
    else if (qobject_cast<QBuffer *>(target))
        m_mode = Mode::Buffer;
    else
        m_mode = Mode::Staged;
}

StagedOutput::~StagedOutput()
{
    discard();
}

bool StagedOutput::begin()
{
    if (!m_target || !m_target->isWritable()) {
        m_error = QStringLiteral("output is not open for writing");
        return false;
    }
    if (m_mode == Mode::Buffer)
        m_bufferStart = m_target->pos();
    if (m_mode == Mode::Staged) {
        // QTemporaryFile makes its file readable by the owner only.
        m_staging = std::make_unique<QTemporaryFile>();
        if (!m_staging->open()) {
            m_error = m_staging->errorString();
            m_staging.reset();
            return false;
        }
    }
    if (m_mode == Mode::ReplaceFile) {
        m_replacement = std::make_unique<QSaveFile>(namedFile(m_target)->fileName());
        if (!m_replacement->open(QIODevice::WriteOnly)) {
            m_error = m_replacement->errorString();
            m_replacement.reset();
            return false;
        }
    }
    m_started = true;
    return true;
}

qint64 StagedOutput::write(const char *data, qint64 length)
{
    if (!m_started || m_finished)
        return 0;
    QIODevice *device = m_mode == Mode::ReplaceFile ? m_replacement.get()
        : m_mode == Mode::Staged                    ? m_staging.get()
                                                    : m_target;
    const qint64 written = device->write(data, length);
    if (written != length)
        m_error = device->errorString();
    return qMax<qint64>(written, 0);
}

bool StagedOutput::commit()
{
    if (!m_started || m_finished)
        return false;
    m_finished = true;
    bool committed = true;
    switch (m_mode) {
    case Mode::SaveFile:
        committed = static_cast<QSaveFile *>(m_target)->commit();
        break;
    case Mode::ReplaceFile:
        m_target->close();
        committed = m_replacement->commit();
        if (!committed)
            m_error = m_replacement->errorString();
        break;
    case Mode::Buffer:
        m_target->close();
        break;
    case Mode::Staged:
        committed = copyStaged();
        m_staging.reset(); // removes the staging file
        m_target->close();
        break;
    }
    if (!committed && m_error.isEmpty())
        m_error = m_target->errorString();
    return committed;
}

void StagedOutput::discard()
{
    if (!m_started || m_finished)
        return;
    m_finished = true;
    switch (m_mode) {
    case Mode::SaveFile:
        static_cast<QSaveFile *>(m_target)->cancelWriting();
        break;
    case Mode::ReplaceFile:
        m_replacement->cancelWriting();
        m_replacement.reset(); // removes the temporary file
        break;
    case Mode::Buffer: {
        auto *buffer = static_cast<QBuffer *>(m_target);
        QByteArray &bytes = buffer->buffer();
        if (bytes.size() > m_bufferStart) {
            OPENSSL_cleanse(bytes.data() + m_bufferStart, size_t(bytes.size() - m_bufferStart));
            bytes.truncate(m_bufferStart);
        }
        buffer->seek(m_bufferStart);
        break;
    }
    case Mode::Staged:
        m_staging.reset();
        break;
    }
}

bool StagedOutput::copyStaged()
{
    if (!m_staging->flush() || !m_staging->seek(0)) {
        m_error = m_staging->errorString();
        return false;
    }
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    bool copied = true;
    while (copied) {
        const qint64 read = m_staging->read(chunk.data(), kCopyChunk);
        if (read <= 0) {
            copied = read == 0;
            if (!copied)
                m_error = m_staging->errorString();
            break;
        }
        copied = m_target->write(chunk.constData(), read) == read;
    }
    OPENSSL_cleanse(chunk.data(), size_t(chunk.size()));
    return copied;
}

} // namespace vorlane
