// Writes a bulk configuration over an existing file and fails on the way, for
// the crash tests:
//   config_writer <path> killed-at-limit <bytes>  killed by SIGXFSZ mid-write
//   config_writer <path> fails-at-limit <bytes>   the write fails; prints the
//                                                 tag still held in memory
//   config_writer <path> loop                     rewrites with a new tag
//                                                 forever, printing each one
//                                                 once it is on disk
//   config_writer <path> change <value>           sets "turn.value" in one turn
//                                                 of the event loop, prints
//                                                 "changed" in a later one and
//                                                 runs until it is killed

#include "BulkConfig.h"

#include "foundation/config/JsonConfig.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

void limitFileSize(rlim_t bytes)
{
    prctl(PR_SET_DUMPABLE, 0); // no core file when the limit kills us
    const rlimit limit {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString &path = arguments.at(1);
    const QString &mode = arguments.at(2);
    QTextStream out(stdout);

    dwel::config::JsonConfig config(path);
    if (mode == QLatin1String("killed-at-limit") || mode == QLatin1String("fails-at-limit")) {
        if (arguments.size() < 4)
            return 2;
        if (mode == QLatin1String("fails-at-limit"))
            std::signal(SIGXFSZ, SIG_IGN); // writes past the limit fail with EFBIG
        limitFileSize(arguments.at(3).toULongLong());
        BulkConfig::fill(config, QStringLiteral("new"));
        config.sync();
        out << config.value(QStringLiteral("bulk.tag")).toString() << Qt::endl;
        return 0;
    }
    if (mode == QLatin1String("change")) {
        if (arguments.size() < 4)
            return 2;
        QTimer::singleShot(0, &config,
                           [&] { config.setValue(QStringLiteral("turn.value"), arguments.at(3)); });
        QTimer::singleShot(50, &config, [&] { out << "changed" << Qt::endl; });
        return app.exec();
    }
    if (mode == QLatin1String("loop")) {
        for (int round = 0;; ++round) {
            const QString tag = QStringLiteral("round%1").arg(round);
            BulkConfig::fill(config, tag);
            config.sync();
            out << tag << Qt::endl;
        }
    }
    return 2;
}
