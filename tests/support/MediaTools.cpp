/*
 * Runs ffmpeg and ffprobe as child processes to make test videos and to read facts back from media
 * files. Everything goes through runProgram(), which blocks until the program ends and returns its
 * output, its error text and whether it succeeded. The functions that build argument lists return
 * pieces that a caller joins into one command line, where order matters to ffmpeg. The readers
 * parse ffprobe's JSON, and ssim() parses ffmpeg's log text.
 */
#include "MediaTools.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace MediaTools {

namespace {

Result runProgram(const QString &program, const QStringList &arguments,
                  int timeoutMs = defaultTimeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(60000)) {
        result.error = u"cannot start "_s + program + u": "_s + process.errorString();
        return result;
    }
    // A program that reads its input gets end of file at once and cannot hang waiting for it.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.error = program + u" did not finish"_s;
        return result;
    }
    result.output = process.readAllStandardOutput();
    // Filled on success too, as ffmpeg logs to standard error; ssim() reads its result from there.
    result.error = QString::fromUtf8(process.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace

Result ffmpeg(const QStringList &arguments, int timeoutMs)
{
    // With these flags ffmpeg neither asks questions nor reads input, and it overwrites an
    // existing output file.
    return runProgram(u"ffmpeg"_s,
                      QStringList {u"-hide_banner"_s, u"-nostdin"_s, u"-y"_s} + arguments,
                      timeoutMs);
}

QStringList testPattern(int width, int height, double seconds)
{
    // At 25 frames a second, 2 seconds make 50 frames.
    return {u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"testsrc2=size=%1x%2:rate=25:duration=%3"_s.arg(width).arg(height).arg(seconds)};
}

QStringList tone(double seconds)
{
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=%1"_s.arg(seconds)};
}

bool makeVideo(const QString &path, int width, int height, double seconds,
               const QStringList &inputs, const QStringList &options, QString *error)
{
    const QStringList defaults {u"-c:v"_s,      u"libx264"_s,  u"-preset"_s,
                                u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s};
    // The pattern is input 0, so the first of the extra inputs is input 1. The caller's options
    // follow the defaults because ffmpeg lets the later of two equal options win: a "-c:v" in
    // options replaces libx264. The output path closes the list.
    const Result result = ffmpeg(testPattern(width, height, seconds) + inputs + defaults + options
                                 + QStringList {path});
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

QJsonObject ffprobe(const QString &path, const QStringList &arguments)
{
    const Result result = runProgram(u"ffprobe"_s,
                                     QStringList {u"-v"_s, u"error"_s, u"-of"_s, u"json"_s}
                                         + arguments + QStringList {path});
    // A failed run gives an empty object, so streams() and framePtsTimes() return empty lists and
    // rotation() gives 0.
    return result.ok ? QJsonDocument::fromJson(result.output).object() : QJsonObject();
}

QJsonArray streams(const QString &path)
{
    return ffprobe(path, {u"-show_streams"_s}).value(u"streams"_s).toArray();
}

QList<double> framePtsTimes(const QString &path)
{
    const QJsonArray frames
        = ffprobe(path, {u"-select_streams"_s, u"v:0"_s, u"-show_entries"_s, u"frame=pts_time"_s})
              .value(u"frames"_s)
              .toArray();
    QList<double> times;
    // ffprobe writes these times as JSON strings, such as "0.040000", hence the conversion by way
    // of text. A frame without one counts as 0.
    for (const QJsonValue &frame : frames)
        times.append(frame[u"pts_time"_s].toString().toDouble());
    return times;
}

// Looks only at the first video stream. The result is 0 both for a video without a display matrix
// and for a file without video.
int rotation(const QString &path)
{
    const QJsonArray all = streams(path);
    for (const QJsonValue &stream : all) {
        if (stream[u"codec_type"_s].toString() != u"video")
            continue;
        const QJsonArray sideData = stream[u"side_data_list"_s].toArray();
        for (const QJsonValue &entry : sideData) {
            if (entry[u"side_data_type"_s].toString() == u"Display Matrix")
                return entry[u"rotation"_s].toInt();
        }
        return 0;
    }
    return 0;
}

double ssim(const QString &distorted, const QString &reference, int timeoutMs)
{
    // The distorted file is input 0 and the reference input 1. The ssim filter needs frames of
    // equal size, so scale2ref first resizes the reference to the size of the distorted video.
    const Result result = runProgram(
        u"ffmpeg"_s,
        {u"-hide_banner"_s, u"-nostdin"_s, u"-nostats"_s, u"-i"_s, distorted, u"-i"_s, reference,
         u"-lavfi"_s, u"[1:v][0:v]scale2ref=flags=bicubic[ref][dist];[dist][ref]ssim"_s, u"-f"_s,
         u"null"_s, u"-"_s},
        timeoutMs);
    // The filter logs a summary at the end; from "SSIM Y:0.98 U:0.99 V:0.99 All:0.985" this
    // captures 0.985.
    static const QRegularExpression all(u"SSIM .* All:([0-9.]+)"_s);
    const QRegularExpressionMatch match = all.match(result.error);
    // -1 stands for a failed run or a log without the summary, so a caller must not take it for a
    // measured value.
    return result.ok && match.hasMatch() ? match.captured(1).toDouble() : -1;
}

} // namespace MediaTools
