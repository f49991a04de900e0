/*
 * Opens FFmpeg's libraries at run time and fills a table of function pointers, once per process.
 * load() does the work, loaded() keeps its result, and the public functions hand out the parts. A
 * failure is kept too, with null pointers in the table, so there is no second try.
 */
#include "attachments/media/FfmpegLibrary.h"

#include "attachments/media/MediaLogging.h"

#include <QLibrary>
#include <QStringList>

namespace vorlane::media {

namespace {

struct LoadedFfmpeg
{
    FfmpegApi api;
    bool complete = false;
};

LoadedFfmpeg load()
{
    // The major versions the headers describe: another one would not match the declarations.
    QLibrary avutil(QStringLiteral("avutil"), LIBAVUTIL_VERSION_MAJOR);
    QLibrary avcodec(QStringLiteral("avcodec"), LIBAVCODEC_VERSION_MAJOR);
    QLibrary avformat(QStringLiteral("avformat"), LIBAVFORMAT_VERSION_MAJOR);
    QLibrary swscale(QStringLiteral("swscale"), LIBSWSCALE_VERSION_MAJOR);
    LoadedFfmpeg loaded;
    QStringList missing;
    // Goes on after a failure, so that the log line names each library that does not open.
    for (QLibrary *library : {&avutil, &avcodec, &avformat, &swscale}) {
        if (!library->load())
            missing.append(library->errorString());
    }
    if (missing.isEmpty()) {
// X(avutil, av_free) sets api.av_free to avutil.resolve("av_free"), cast to the type the header
// declares; a name that is not found goes into the list.
#define VORLANE_FFMPEG_RESOLVE(library, name) \
    loaded.api.name = reinterpret_cast<decltype(loaded.api.name)>(library.resolve(#name)); \
    if (!loaded.api.name) \
        missing.append(QStringLiteral(#name));
        VORLANE_FFMPEG_FUNCTIONS(VORLANE_FFMPEG_RESOLVE)
#undef VORLANE_FFMPEG_RESOLVE
    }
    loaded.complete = missing.isEmpty();
    if (!loaded.complete)
        qCWarning(lcVideoProcessor) << "ffmpegAvailable"
                                    << "FFmpeg does not load; no video is read:" << missing;
    // Not unloaded: the QLibrary objects go, the libraries stay.
    return loaded;
}

const LoadedFfmpeg &loaded()
{
    // Initialised once even when threads race: the others wait until load() has returned.
    static const LoadedFfmpeg ffmpeg = load();
    return ffmpeg;
}

} // namespace

bool ffmpegAvailable()
{
    return loaded().complete;
}

const FfmpegApi &ffmpeg()
{
    return loaded().api;
}

} // namespace vorlane::media
