#pragma once

#include <QSslConfiguration>

namespace dwel::network {

// The TLS settings of every connection to the messaging server: TLS 1.2 or later, peer
// verified against the platform's root certificates plus rootCertificatePem(). Given to
// each network request on its own, so the process-wide default stays as it is and other
// connections trust nothing extra. The root is read again on every call.
QSslConfiguration serverSslConfiguration();

// Reads the platform's root certificates on a pool thread, so that the first connection
// (often the network monitor's probe during start-up) does not wait on the GUI thread for
// the TLS back-end and the certificate store. A connection made meanwhile waits for the read
// in progress instead of starting a second one.
void preloadServerTrust();

} // namespace dwel::network
