#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <memory>

struct AVFormatContext;
struct AVIOContext;

namespace vorlane::media {

// One opened media input that may come from a peer. Only the demuxers of the video kinds the
// program takes (MP4/MOV/3GP, Matroska/WebM, MPEG-TS) are accepted, and the only protocol is
// "file", so no input can make FFmpeg open a network address or a playlist's entries. Reads
// give up once the deadline passes or the running thread is asked to stop, so hostile data
// cannot hold a thread for ever. Used on one thread at a time.
class MediaInput
{
public:
    // How long opening and probing may take.
    static constexpr int probeTimeLimitMs = 10000;

    // A regular file (not a pipe or device, which could block for ever). Null with *reason
    // set when it does not open as one of the accepted kinds.
    static std::unique_ptr<MediaInput> openFile(const QString &path, QString *reason = nullptr);
    // The whole file in memory; the bytes are read in place, never written to disk.
    static std::unique_ptr<MediaInput> openMemory(const QByteArray &data,
                                                  QString *reason = nullptr);
    // A seekable device open for reading (such as one that decrypts a stored file as it is
    // read), read in small pieces as FFmpeg asks; borrowed for the input's life.
    static std::unique_ptr<MediaInput> openDevice(QIODevice *device, QString *reason = nullptr);

    ~MediaInput();
    MediaInput(const MediaInput &) = delete;
    MediaInput &operator=(const MediaInput &) = delete;

    AVFormatContext *context() const { return m_context; }
    // avformat_find_stream_info; false when it failed or ran out of time.
    bool findStreamInfo();
    // Replaces the probing deadline, for work that may take as long as the media lasts.
    void setDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }
    // True once reading stopped because of the deadline or a stop request.
    bool wasInterrupted() const { return m_interrupted; }

private:
    MediaInput();
    bool open(const QByteArray &url, QString *reason);
    static int interruptCallback(void *opaque);
    bool openOn(QIODevice *device, QString *reason);
    static int readDevice(void *opaque, uint8_t *buffer, int size);
    static int64_t seekDevice(void *opaque, int64_t offset, int whence);

    AVFormatContext *m_context = nullptr;
    AVIOContext *m_io = nullptr;
    QIODevice *m_device = nullptr;
    std::unique_ptr<QBuffer> m_memory; // the device of openMemory
    QDeadlineTimer m_deadline;
    bool m_interrupted = false;
};

} // namespace vorlane::media
