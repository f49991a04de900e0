#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace bench {

// One line about the machine a figure was measured on: the processors it has (nproc), the ones
// this process may run on (pin it with taskset for one-core figures) and the load averages.
void printMachine();

double median(QList<double> values);

// The seconds of two sides measured pair by pair: in each pair both sides run once, the side that
// goes first alternating from pair to pair, so that a machine whose speed drifts moves both alike.
struct Pairs
{
    QList<double> ours;
    QList<double> baseline;
    // ours / baseline of each pair.
    QList<double> ratios;
    bool failed = false;

    double oursMedian() const { return median(ours); }
    double baselineMedian() const { return median(baseline); }
    double ratioMedian() const { return median(ratios); }
};

// Each side returns its seconds, or a negative value when it failed (the runs then stop).
Pairs runPairs(int pairs, const std::function<double()> &ours,
               const std::function<double()> &baseline);

// Seconds that the work took by the monotonic clock.
double seconds(const std::function<void()> &work);

} // namespace bench
