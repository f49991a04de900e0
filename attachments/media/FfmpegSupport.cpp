/*
 * Turns FFmpeg error codes into text and routes its log messages into Qt logging. After
 * installLogBridge(), FFmpeg calls forward() on whichever thread logs, and each finished line goes
 * to emitLine(). All of this uses the function table, so the libraries must have loaded first.
 */
#include "attachments/media/FfmpegSupport.h"

#include "attachments/media/FfmpegLibrary.h"

#include "attachments/media/MediaLogging.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <QByteArray>

#include <cstdarg>
#include <mutex>

namespace vorlane::media {

namespace {

void emitLine(int level, const QByteArray &line)
{
    if (line.trimmed().isEmpty())
        return;
    // FFmpeg's levels rise with detail, so this also takes in the fatal and panic levels below
    // error.
    if (level <= AV_LOG_ERROR)
        qCWarning(lcVideoProcessor).noquote() << "av_log" << QString::fromUtf8(line);
    else
        qCDebug(lcVideoProcessor).noquote() << "av_log" << QString::fromUtf8(line);
}

// FFmpeg writes some lines in pieces (av_dump_format does), so pieces are collected per
// thread until the line ends.
void forward(void *object, int level, const char *format, va_list arguments)
{
    // FFmpeg hands a callback messages of all levels; the filter is the callback's own job.
    if (level > media::ffmpeg().av_log_get_level())
        return;
    thread_local QByteArray pending;
    // Kept between calls, so that only the first piece of a line gets FFmpeg's prefix.
    thread_local int printPrefix = 1;
    char piece[2048];
    media::ffmpeg().av_log_format_line2(object, level, format, arguments, piece, sizeof piece,
                                        &printPrefix);
    pending += piece;
    qsizetype end;
    // With "ab\ncd\nef" pending, "ab" and "cd" go out and "ef" waits for its end; a line takes the
    // level of the piece that completed it.
    while ((end = pending.indexOf('\n')) >= 0) {
        emitLine(level, pending.left(end));
        pending.remove(0, end + 1);
    }
}

} // namespace

QString errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // An unknown code still gives a generic text.
    media::ffmpeg().av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

void installLogBridge()
{
    static std::once_flag once;
    std::call_once(once, [] { media::ffmpeg().av_log_set_callback(forward); });
}

} // namespace vorlane::media
