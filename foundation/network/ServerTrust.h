#pragma once

#include <QSslConfiguration>

#include <functional>

class QObject;

namespace dwel::network {

// The TLS settings of every connection to the messaging server: TLS 1.2 or later, peer
// verified against the platform's root certificates plus rootCertificatePem(). Given to
// each network request on its own, so the process-wide default stays as it is and other
// connections trust nothing extra. The root is read again on every call.
QSslConfiguration serverSslConfiguration();

// Reads the platform's root certificates on a pool thread unless a read has started, so that the
// first connection does not wait on the GUI thread for the TLS back-end and the certificate
// store. A connection made meanwhile waits for the read in progress instead of starting a
// second one.
void preloadServerTrust();

// Called on context's thread: calls ready from its event loop once the platform's root
// certificates are read (starting the read as preloadServerTrust() does), never from within
// this call and not once context is gone: a connection made then takes
// serverSslConfiguration() without reading them on its own thread.
void whenServerTrustReady(QObject *context, std::function<void()> ready);

} // namespace dwel::network
