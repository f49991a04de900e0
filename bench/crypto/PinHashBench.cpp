// The cost of one PIN check on the GUI thread: PinHash::check of a stored value beside OpenSSL's
// bare PBKDF2-HMAC-SHA256 with the same iteration count and salt size. The median of each and the
// ratio of ours to the bare call are printed; the check must stay near 50 ms or below on one core.
//
// Usage: pin_hash_bench [runs, default 21]

#include "crypto/engine/PinHash.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QString stored = PinHash::make(QStringLiteral("2580"));
    bool matched = true;
    const double ours = medianMs(
        runs, [&] { matched = matched && PinHash::check(QStringLiteral("2580"), stored); });
    const QByteArray salt(16, 'S');
    unsigned char digest[32];
    const double bare = medianMs(runs, [&] {
        PKCS5_PBKDF2_HMAC("2580", 4, reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), PinHash::kIterations, EVP_sha256(), sizeof digest,
                          digest);
    });
    std::printf("iterations %d, runs %d, matched %s\n", PinHash::kIterations, runs,
                matched ? "yes" : "NO");
    std::printf("PinHash::check      %8.2f ms\n", ours);
    std::printf("bare PBKDF2 (OpenSSL) %6.2f ms\n", bare);
    std::printf("ratio                %7.3f\n", ours / bare);
    return matched ? 0 : 1;
}
