#include "api/SecureRandom.h"

#include <QRandomGenerator>

namespace vorlane::SecureRandom {

quint32 below(quint32 bound)
{
    const quint64 draw = QRandomGenerator::system()->generate();
    return quint32((draw * bound) >> 32);
}

int retryDelayMs()
{
    return 2000 + int(below(3001));
}

} // namespace vorlane::SecureRandom
