// Time from sendFileMessage of a large file to its message "sent", over loopback to the stand-in
// server behind nginx, beside the same work done by standard tools in the same run: a copy,
// openssl enc -aes-256-cbc plus openssl dgst -sha256 -hmac, and a curl multipart upload to the
// same server. Also the sender's peak resident memory (VmHWM), which should not grow with the
// file. Run by hand:
//   file_send_bench [--mib N] [--runs R]
#include "ProgramInstance.h"
#include "support/EventServers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdio>

namespace {

// Fifteen minutes, the limit for each tool as well as for one send by the program.
constexpr int kSendTimeoutMs = 15 * 60 * 1000;

bool writeRandomFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Seeded by the size, so runs with the same size send the same bytes.
    QRandomGenerator random {quint32(size)};
    QByteArray piece(1 << 20, Qt::Uninitialized);
    // A size of 2.5 MiB is written as 1, 1 and 0.5 MiB; left then stands at -0.5 MiB, which ends
    // the loop.
    for (qint64 left = size; left > 0; left -= piece.size()) {
        random.fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
        if (file.write(piece.constData(), qMin<qint64>(left, piece.size())) < 0)
            return false;
    }
    return true;
}

// Runs a tool to its end; its standard output, or a null array when it failed.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start or outlasts the limit fails the wait; one that crashed is told by
    // its exit status, as its exit code means nothing.
    if (!process.waitForFinished(kSendTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    // Null stands for failure, so a tool that succeeds in silence, such as cp, has to give an
    // empty array that is not null.
    return out.isNull() ? QByteArray("") : out;
}

// The tools' time for the same work: copy, encrypt, HMAC and upload; -1 on failure.
double toolsSeconds(const QString &source, const QDir &work, const EventServers &servers)
{
    const QUrl server(servers.serverUrl());
    // Made before the timer starts, so the Python helper's run is not part of the tools' time. Its
    // JSON supplies the session, udid and request that the upload sends.
    const QJsonObject envelope
        = QJsonDocument::fromJson(
              run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(VORLANE_UPLOAD_ENVELOPE), QString::number(server.port())}))
              .object();
    if (envelope.isEmpty())
        return -1;
    const QString copy = work.filePath(QStringLiteral("tool-copy"));
    const QString encrypted = work.filePath(QStringLiteral("tool-copy.encrypt"));
    QFile::remove(copy);
    // openssl takes -K and -iv as hex: the 32 key bytes become 64 digits, the 16 IV bytes 32.
    const QByteArray key = QByteArray(32, '\x11').toHex();
    const QByteArray iv = QByteArray(16, '\x22').toHex();
    QElapsedTimer timer;
    timer.start();
    // The order matters, as each step feeds a later one: the copy is encrypted, and the encrypted
    // file is then both hashed and uploaded. The first failure skips the rest. The steps run one
    // after another, so the time includes the start of four processes.
    const bool ok = !run(QStringLiteral("/bin/cp"), {source, copy}).isNull()
        && !run(QStringLiteral("/usr/bin/openssl"),
                {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                 QString::fromLatin1(key), QStringLiteral("-iv"), QString::fromLatin1(iv),
                 QStringLiteral("-in"), copy, QStringLiteral("-out"), encrypted})
                .isNull()
        && !run(QStringLiteral("/usr/bin/openssl"),
                {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-hmac"),
                 QStringLiteral("0123456789abcdef"), encrypted})
                .isNull()
        && !run(QStringLiteral("/usr/bin/curl"),
                {QStringLiteral("-sS"), QStringLiteral("--fail"), QStringLiteral("-o"),
                 QStringLiteral("/dev/null"), QStringLiteral("-H"),
                 QStringLiteral("X-Vorlane-Session: ")
                     + envelope.value(QStringLiteral("session")).toString(),
                 QStringLiteral("-F"),
                 QStringLiteral("container=@%1;filename=container").arg(encrypted),
                 QStringLiteral("-F"),
                 QStringLiteral("UDID=") + envelope.value(QStringLiteral("udid")).toString(),
                 QStringLiteral("-F"),
                 QStringLiteral("request=") + envelope.value(QStringLiteral("request")).toString(),
                 servers.url() + QStringLiteral("/api/v3/media/attachments/")})
                .isNull();
    // Read before the files are removed, so deleting them is not timed.
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(copy);
    QFile::remove(encrypted);
    return ok ? seconds : -1;
}

// The peak resident memory of a process in KiB, from /proc; -1 when unknown.
qint64 peakResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line looks like "VmHWM:    51200 kB": mid(6) drops the label, trimmed() the padding, and
    // the first word, 51200, is the figure.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The program's time from the send command to its message "sent"; -1 on failure.
double programSeconds(ProgramInstance &sender, const ProgramInstance &receiver,
                      const QString &source)
{
    QElapsedTimer timer;
    timer.start();
    // The clock is already running, so the work the program does before it answers the command
    // counts too.
    const QJsonObject answer = sender.command({{QStringLiteral("cmd"), QStringLiteral("sendFile")},
                                               {QStringLiteral("to"), receiver.pkHash()},
                                               {QStringLiteral("path"), source}});
    if (!answer.value(QStringLiteral("ok")).toBool())
        return -1;
    const QJsonObject query {
        {QStringLiteral("cmd"), QStringLiteral("attachment")},
        {QStringLiteral("messageId"), answer.value(QStringLiteral("messageId"))}};
    QString status;
    while (timer.elapsed() < kSendTimeoutMs) {
        status = sender.command(query).value(QStringLiteral("status")).toString();
        // A message can pass "sent" between two polls, so the later states end the wait as well.
        if (status == QLatin1String("sent") || status == QLatin1String("delivered")
            || status == QLatin1String("seen"))
            return timer.nsecsElapsed() / 1e9;
        if (status == QLatin1String("error"))
            break;
        // Polling can add about 20 ms and one command's round trip to the result, which matters
        // for small files and hardly for a send of several seconds.
        QThread::msleep(20);
    }
    // Reached after an error and after the time limit alike; the status printed is the last one
    // polled.
    std::fprintf(stderr, "the file message ended as \"%s\"\n", qPrintable(status));
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The fallback serves when the option is absent or stands last without a value. A value that
    // is not a number becomes 0, as toInt() gives.
    const auto option = [&](const char *name, int fallback) {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int mib = option("--mib", 256);
    const int runs = option("--runs", 3);

    QString error;
    EventServers servers;
    if (!servers.start(&error)) {
        std::fprintf(stderr, "servers: %s\n", qPrintable(error));
        return 1;
    }
    // Deleted with its content when main() returns, early returns included. During a run it holds
    // the source, the tools' copy and the encrypted copy, so it needs about three times the file's
    // size.
    QTemporaryDir work;
    const QString source = QDir(work.path()).filePath(QStringLiteral("large.bin"));
    // Widened before the shift: 4096 MiB is 2^32 bytes, more than an int holds.
    if (!writeRandomFile(source, qint64(mib) << 20))
        return 1;
    ProgramInstance sender(QStringLiteral("BenchA"), servers.url());
    ProgramInstance receiver(QStringLiteral("BenchB"), servers.url());
    // Both programs stay up for all the runs, so their start and log-in are outside the timings.
    if (!sender.startAndLogIn() || !receiver.startAndLogIn()) {
        std::fprintf(stderr, "the programs did not log in\n");
        return 1;
    }
    std::printf("file: %d MiB, runs: %d\n", mib, runs);
    for (int i = 0; i < runs; ++i) {
        // Tools and program take turns on the same source within each run, so a slow spell of the
        // machine is likelier to touch both than to skew the ratio.
        const double tools = toolsSeconds(source, QDir(work.path()), servers);
        const double program = programSeconds(sender, receiver, source);
        if (tools < 0 || program < 0)
            return 1;
        // The ratio is program time over tools time, so 2.00 means twice as slow. The peak covers
        // the sender's life so far, with log-in and earlier runs, not this run alone.
        std::printf("run %d: program %.2f s, tools %.2f s, ratio %.2f, sender peak RSS %lld MiB\n",
                    i + 1, program, tools, program / tools,
                    peakResidentKiB(sender.run().processId()) / 1024);
        // Output to a file or pipe is buffered, so without this a finished run's line could stay
        // unseen until the end.
        std::fflush(stdout);
    }
    return 0;
}
