#pragma once

#include <QLoggingCategory>

namespace vorlane {

// "cryptoengine": shared by the engine and the stateless modules under it, so that every
// failure of the crypto layer is found under one name. Lines never hold key material.
Q_DECLARE_LOGGING_CATEGORY(lcCryptoEngine)

} // namespace vorlane
