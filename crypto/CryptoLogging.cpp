/*
 * Defines the logging category object that the header declares, with messages enabled.
 */
#include "crypto/CryptoLogging.h"

namespace vorlane {

Q_LOGGING_CATEGORY(lcCryptoEngine, "cryptoengine")

} // namespace vorlane
