// The cost of one check on the GUI thread, for the PIN's count and for the hiding password's
// (checked at every keystroke of a search field): PinHash::check of a stored value beside
// OpenSSL's bare PBKDF2-HMAC-SHA256 with the same iteration count and salt size. The median of
// each and the ratio of ours to the bare call are printed; a PIN check must stay near 50 ms or
// below on one core, a hiding-password check at a few ms.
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

// One count: our check of a stored value beside the bare PBKDF2 call; false when a check failed.
bool measure(const char *what, int iterations, int runs)
{
    const QString stored = PinHash::make(QStringLiteral("2580"), iterations);
    bool matched = true;
    const double ours = medianMs(
        runs, [&] { matched = matched && PinHash::check(QStringLiteral("2580"), stored); });
    const QByteArray salt(16, 'S');
    unsigned char digest[32];
    const double bare = medianMs(runs, [&] {
        PKCS5_PBKDF2_HMAC("2580", 4, reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), sizeof digest, digest);
    });
    std::printf("%s: iterations %d, runs %d, matched %s\n", what, iterations, runs,
                matched ? "yes" : "NO");
    std::printf("  PinHash::check        %8.2f ms\n", ours);
    std::printf("  bare PBKDF2 (OpenSSL) %8.2f ms\n", bare);
    std::printf("  ratio                 %8.3f\n", ours / bare);
    return matched;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const bool pin = measure("PIN", PinHash::kIterations, runs);
    const bool hide = measure("hiding password", PinHash::kHidePasswordIterations, runs);
    return pin && hide ? 0 : 1;
}
