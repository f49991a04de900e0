#pragma once

#include <string>

namespace dwel::network {

// The root certificate that server connections trust besides the platform's roots.
// It is the one built into the program unless the environment variable
// VORLANE_ROOT_CA_FILE names a readable PEM file (read on every call, so a test
// harness can point the program at its own authority), or an override was set.
// Never read from the copy the proxy selector keeps in its cache folder.
std::string rootCertificatePem();

// Replaces the trusted root for this process; an empty text restores the default.
void setRootCertificatePem(const std::string &pem);

} // namespace dwel::network
