// The video processor's re-encode of a 1080p clip (testsrc2, H.264 with AAC audio) to fit
// 1280 by 1280, beside the ffmpeg program doing the same work in the same run: libx264 at
// constant quality 23 with its default preset, bilinear scaling, everything on one thread.
// The whole run is pinned to one CPU, so that libx264's automatic thread count (our
// processor opens its codecs without options) comes to one thread; the program also gets
// -threads 1 for decoder, encoder and filters. Runs alternate between the two so that
// a busy machine disturbs both alike; each side's best run counts. Speed is given as frames
// per second of wall time and of CPU time (of each process, all its threads), then
// output sizes and SSIM against the source, both measured by ffmpeg's ssim filter.
//   video_reencode_bench [--seconds 60] [--runs 2] [--dir FOLDER]

#include "attachments/media/VideoProcessor.h"
#include "support/MediaTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sched.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

struct Options
{
    int seconds = 60;
    int runs = 2;
    QString folder;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--seconds"_L1)
            options.seconds = arguments[i + 1].toInt();
        else if (arguments[i] == "--runs"_L1)
            options.runs = arguments[i + 1].toInt();
        else if (arguments[i] == "--dir"_L1)
            options.folder = arguments[i + 1];
    }
    return options;
}

struct Timing
{
    double wall = 0; // seconds
    double cpu = 0; // seconds
};

// User and system time of this process (every thread) or of its finished children.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The ffmpeg program with the arguments, as long as it takes; false, with its message, when it
// failed.
bool ffmpeg(const QStringList &arguments)
{
    const MediaTools::Result result = MediaTools::ffmpeg(arguments, -1);
    if (!result.ok)
        std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(result.error));
    return result.ok;
}

std::optional<Timing> runOurs(const QString &source, const QString &output)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds(RUSAGE_SELF);
    vorlane::VideoProcessor processor;
    if (!processor.compressToResolution(source.toUtf8(), output.toUtf8(), 1280, 1280))
        return std::nullopt;
    return Timing {double(timer.nsecsElapsed()) / 1e9, cpuSeconds(RUSAGE_SELF) - cpu};
}

std::optional<Timing> runProgram(const QString &source, const QString &output)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    if (!ffmpeg({u"-threads"_s,
                 u"1"_s,
                 u"-i"_s,
                 source,
                 u"-threads"_s,
                 u"1"_s,
                 u"-filter_threads"_s,
                 u"1"_s,
                 u"-filter_complex_threads"_s,
                 u"1"_s,
                 u"-sws_flags"_s,
                 u"bilinear"_s,
                 u"-vf"_s,
                 u"scale=1280:720"_s,
                 u"-c:v"_s,
                 u"libx264"_s,
                 u"-crf"_s,
                 u"23"_s,
                 u"-pix_fmt"_s,
                 u"yuv420p"_s,
                 u"-c:a"_s,
                 u"copy"_s,
                 output}))
        return std::nullopt;
    return Timing {double(timer.nsecsElapsed()) / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpu};
}

Timing best(const Timing &a, const Timing &b)
{
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    qputenv("QT_LOGGING_RULES", "video_processor.debug=false");
    const Options options = parse(application.arguments());
    QTemporaryDir folder(options.folder.isEmpty() ? QString()
                                                  : options.folder + u"/video-bench-XXXXXX"_s);
    const QString source = folder.filePath(u"source.mp4"_s);
    const QString ours = folder.filePath(u"ours.mp4"_s);
    const QString program = folder.filePath(u"ffmpeg.mp4"_s);
    const int frames = options.seconds * 25;
    if (!folder.isValid()
        || !ffmpeg(MediaTools::testPattern(1920, 1080, options.seconds)
                   + MediaTools::tone(options.seconds)
                   + QStringList {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-crf"_s,
                                  u"18"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s,
                                  u"-threads"_s, u"3"_s, source})) {
        std::fprintf(stderr, "cannot make the %d s source\n", options.seconds);
        return 1;
    }

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        std::fprintf(stderr, "cannot pin the run to one CPU\n");
        return 1;
    }

    Timing oursBest {1e9, 1e9};
    Timing programBest {1e9, 1e9};
    for (int run = 0; run < options.runs; ++run) {
        const std::optional<Timing> a = runOurs(source, ours);
        const std::optional<Timing> b = runProgram(source, program);
        if (!a || !b) {
            std::fprintf(stderr, "a re-encode failed\n");
            return 1;
        }
        std::printf("run %d: ours %.1f s (cpu %.1f s), ffmpeg %.1f s (cpu %.1f s)\n", run + 1,
                    a->wall, a->cpu, b->wall, b->cpu);
        oursBest = best(oursBest, *a);
        programBest = best(programBest, *b);
    }

    const double oursSize = double(QFileInfo(ours).size());
    const double programSize = double(QFileInfo(program).size());
    const double oursSsim = MediaTools::ssim(ours, source, -1);
    const double programSsim = MediaTools::ssim(program, source, -1);
    const double wallRatio = programBest.wall / oursBest.wall;
    const double cpuRatio = programBest.cpu / oursBest.cpu;
    std::printf("%d frames of 1920x1080 to 1280x720, best of %d runs each\n", frames, options.runs);
    std::printf("%-22s %12s %12s %8s\n", "", "ours", "ffmpeg", "ratio");
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "fps (wall time)", frames / oursBest.wall,
                frames / programBest.wall, wallRatio);
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "fps (CPU time)", frames / oursBest.cpu,
                frames / programBest.cpu, cpuRatio);
    std::printf("%-22s %12.0f %12.0f %8.3f\n", "output size (KiB)", oursSize / 1024,
                programSize / 1024, oursSize / programSize);
    std::printf("%-22s %12.4f %12.4f %8.4f\n", "SSIM to the source", oursSsim, programSsim,
                oursSsim - programSsim);
    std::printf("speed target 0.90 of ffmpeg's: %s\n", cpuRatio >= 0.9 ? "met" : "MISSED");
    return 0;
}
