#pragma once

#include <QtGlobal>

namespace vorlane::SecureRandom {

// A uniform integer in [0, bound) from one 32-bit draw r of the system's cryptographic
// generator, as floor(r * bound / 2^32).
quint32 below(quint32 bound);

// The pause before a login or push token retry: 2000 to 5000 ms inclusive.
int retryDelayMs();

} // namespace vorlane::SecureRandom
