/*
 * Opens a video with FFmpeg from a path, a byte array or a seekable device. The three public open
 * functions require FFmpeg, build an input and end in open(), which creates the format context,
 * installs the interrupt callback and restricts formats and protocols; byte arrays and devices
 * first pass through openOn(), which wraps them in a custom I/O context. FFmpeg then calls back
 * into the object, through the pointer to it stored in those contexts, to read, seek and ask
 * whether to stop. A failed open destroys the half-built input, so the destructor must cope with
 * missing contexts.
 */
#include "attachments/media/MediaInput.h"

#include "attachments/media/FfmpegLibrary.h"

#include "attachments/media/FfmpegSupport.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace vorlane::media {

namespace {

// Demuxer names of the video suffixes the program accepts: mp4, mov and 3gp; mkv and webm;
// ts.
constexpr char acceptedFormats[] = "mov,mp4,3gp,matroska,webm,mpegts";
constexpr int ioBufferSize = 4096;

// Every input opens here first: without FFmpeg's libraries no data is a video.
bool ffmpegLoaded(QString *reason)
{
    if (ffmpegAvailable())
        return true;
    if (reason)
        *reason = u"FFmpeg is not available"_s;
    return false;
}

} // namespace

// The deadline starts here, so opening and findStreamInfo() share one limit: if opening takes 4 of
// the 10 seconds, 6 remain for probing unless setDeadline() replaces it.
MediaInput::MediaInput() : m_deadline(probeTimeLimitMs)
{
    installLogBridge();
}

MediaInput::~MediaInput()
{
    // The demuxer goes first because it may still use the I/O context, which this call leaves
    // alone for custom I/O. A buffer in m_memory outlives both, as members are destroyed after
    // this body.
    media::ffmpeg().avformat_close_input(&m_context);
    // The format context does not own a custom I/O context; FFmpeg may have replaced its
    // buffer, so the current one is freed.
    if (m_io) {
        media::ffmpeg().av_freep(&m_io->buffer);
        media::ffmpeg().avio_context_free(&m_io);
    }
}

std::unique_ptr<MediaInput> MediaInput::openFile(const QString &path, QString *reason)
{
    if (!ffmpegLoaded(reason))
        return nullptr;
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (reason)
            *reason = u"not a regular file"_s;
        return nullptr;
    }
    std::unique_ptr<MediaInput> input(new MediaInput);
    // The "file:" prefix keeps a name such as "http:x.mp4" from being read as another
    // protocol.
    if (!input->open("file:" + QFile::encodeName(info.absoluteFilePath()), reason))
        return nullptr;
    return input;
}

std::unique_ptr<MediaInput> MediaInput::openMemory(const QByteArray &data, QString *reason)
{
    if (!ffmpegLoaded(reason))
        return nullptr;
    std::unique_ptr<MediaInput> input(new MediaInput);
    input->m_memory = std::make_unique<QBuffer>();
    // QBuffer takes new data only while it is closed, so this precedes open().
    input->m_memory->setData(data);
    input->m_memory->open(QIODevice::ReadOnly);
    if (!input->openOn(input->m_memory.get(), reason))
        return nullptr;
    return input;
}

std::unique_ptr<MediaInput> MediaInput::openDevice(QIODevice *device, QString *reason)
{
    if (!device || !device->isReadable() || device->isSequential()) {
        if (reason)
            *reason = u"not a seekable device open for reading"_s;
        return nullptr;
    }
    if (!ffmpegLoaded(reason))
        return nullptr;
    std::unique_ptr<MediaInput> input(new MediaInput);
    if (!input->openOn(device, reason))
        return nullptr;
    return input;
}

bool MediaInput::openOn(QIODevice *device, QString *reason)
{
    m_device = device;
    m_device->seek(0);
    // The buffer must come from FFmpeg's allocator, since FFmpeg may free or replace it.
    auto *buffer = static_cast<unsigned char *>(media::ffmpeg().av_malloc(ioBufferSize));
    if (buffer)
        m_io = media::ffmpeg().avio_alloc_context(buffer, ioBufferSize, 0, this, &readDevice,
                                                  nullptr, &seekDevice);
    if (!m_io) {
        // Without an I/O context the buffer still belongs to this function; av_free() ignores a
        // null one.
        media::ffmpeg().av_free(buffer);
        if (reason)
            *reason = u"out of memory"_s;
        return false;
    }
    m_io->seekable = AVIO_SEEKABLE_NORMAL;
    return open(QByteArray(), reason);
}

bool MediaInput::open(const QByteArray &url, QString *reason)
{
    m_context = media::ffmpeg().avformat_alloc_context();
    if (!m_context) {
        if (reason)
            *reason = u"out of memory"_s;
        return false;
    }
    // Set before opening, so that the time limit and stop requests apply to the open itself.
    m_context->interrupt_callback.callback = &interruptCallback;
    m_context->interrupt_callback.opaque = this;
    if (m_io) {
        m_context->pb = m_io;
        m_context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary *options = nullptr;
    media::ffmpeg().av_dict_set(&options, "format_whitelist", acceptedFormats, 0);
    media::ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure FFmpeg frees the context and clears the pointer.
    const int result = media::ffmpeg().avformat_open_input(
        &m_context, url.isEmpty() ? nullptr : url.constData(), nullptr, &options);
    // The dictionary now holds the options FFmpeg did not use, and the caller frees them.
    media::ffmpeg().av_dict_free(&options);
    if (result < 0 && reason)
        *reason = errorText(result);
    return result >= 0;
}

bool MediaInput::findStreamInfo()
{
    // The flag is read after the call, so a probe that was cut short counts as failed whatever
    // FFmpeg returned.
    return media::ffmpeg().avformat_find_stream_info(m_context, nullptr) >= 0 && !m_interrupted;
}

int MediaInput::interruptCallback(void *opaque)
{
    auto *input = static_cast<MediaInput *>(opaque);
    // The flag is sticky: once set, later polls answer 1 even if setDeadline() has granted more
    // time.
    if (input->m_deadline.hasExpired() || QThread::currentThread()->isInterruptionRequested())
        input->m_interrupted = true;
    return input->m_interrupted ? 1 : 0;
}

int MediaInput::readDevice(void *opaque, uint8_t *buffer, int size)
{
    auto *input = static_cast<MediaInput *>(opaque);
    const qint64 count = input->m_device->read(reinterpret_cast<char *>(buffer), size);
    if (count < 0)
        return AVERROR(EIO);
    // FFmpeg expects the end of data as AVERROR_EOF, not as a count of zero.
    return count == 0 ? AVERROR_EOF : int(count);
}

int64_t MediaInput::seekDevice(void *opaque, int64_t offset, int whence)
{
    auto *input = static_cast<MediaInput *>(opaque);
    const int64_t size = input->m_device->size();
    // A size query must not move the device.
    if (whence & AVSEEK_SIZE)
        return size;
    int64_t base;
    switch (whence & 0xFFFF) { // AVSEEK_FORCE is ignored
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = input->m_device->pos();
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Offsets can come from the file's own fields, so the sum is checked before use.
    int64_t target;
    // With a size of 1000, SEEK_END and offset -100 give 900; offset 1 gives 1001 and is refused,
    // while 1000 itself, the end, is allowed.
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > size
        || !input->m_device->seek(target))
        return AVERROR(EINVAL);
    return target;
}

} // namespace vorlane::media
