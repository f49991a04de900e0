#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The ffmpeg and ffprobe programs, to make media fixtures and to check media outputs
// independently of our own FFmpeg code.
namespace MediaTools {

struct Result
{
    bool ok = false; // ran to its end and exited 0
    QByteArray output; // standard output
    QString error; // standard error, or why it did not run
};

// How long a run may take before it is ended and fails: generous, since a loaded CI machine
// under sanitizers encodes slowly. -1 waits without limit.
constexpr int defaultTimeoutMs = 240000;

// ffmpeg -hide_banner -nostdin -y with the arguments.
Result ffmpeg(const QStringList &arguments, int timeoutMs = defaultTimeoutMs);
// Input arguments of ffmpeg's moving test pattern (testsrc2, 25 frames a second) and of a
// sine tone.
QStringList testPattern(int width, int height, double seconds);
QStringList tone(double seconds);
// The test pattern encoded with libx264 (fastest preset, YUV 4:2:0) into path, after it the
// further inputs, and the output options that add to or override those defaults; false with
// ffmpeg's message in *error on failure.
bool makeVideo(const QString &path, int width, int height, double seconds,
               const QStringList &inputs = {}, const QStringList &options = {},
               QString *error = nullptr);
// ffprobe -v error -of json with the arguments and the path; an empty object on failure.
QJsonObject ffprobe(const QString &path, const QStringList &arguments);
// The streams of ffprobe -show_streams.
QJsonArray streams(const QString &path);
// pts_time of each video frame, in presentation order, as ffprobe decodes them.
QList<double> framePtsTimes(const QString &path);
// The rotation of the first video stream's display matrix as ffprobe reports it; 0 without.
int rotation(const QString &path);
// The structural similarity ("All") of the first video of distorted to that of reference,
// the reference scaled bicubically to the distorted size first; both turned upright by
// ffmpeg. -1 when ffmpeg fails.
double ssim(const QString &distorted, const QString &reference, int timeoutMs = defaultTimeoutMs);

} // namespace MediaTools
