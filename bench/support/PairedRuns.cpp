/*
 * Measures two pieces of work against each other and condenses the samples into medians. runPairs
 * collects times and ratios until the pairs are done or a side fails, and the median function
 * reduces such lists afterwards. The machine line gives the figures their context.
 */
#include "PairedRuns.h"

#include <QElapsedTimer>
#include <QFile>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

void printMachine()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Prints -1 cores when the affinity can't be read.
    const int usable
        = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : -1;
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadFile.open(QIODevice::ReadOnly)
        ? loadFile.readLine().split(' ').mid(0, 3).join(' ')
        : QByteArray("?");
    std::printf("machine: nproc %d, this process on %d core(s), load %s\n",
                int(sysconf(_SC_NPROCESSORS_ONLN)), usable, load.constData());
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

Pairs runPairs(int pairs, const std::function<double()> &ours,
               const std::function<double()> &baseline)
{
    Pairs result;
    for (int pair = 0; pair < pairs; ++pair) {
        double a = 0;
        double b = 0;
        if (pair % 2 == 0) {
            a = ours();
            b = a < 0 ? -1 : baseline();
        } else {
            b = baseline();
            a = b < 0 ? -1 : ours();
        }
        // A baseline of 0 also counts as failed, as it can't be divided by. Earlier pairs stay in
        // the result.
        if (a < 0 || b <= 0) {
            result.failed = true;
            return result;
        }
        result.ours.append(a);
        result.baseline.append(b);
        result.ratios.append(a / b);
    }
    return result;
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace bench
