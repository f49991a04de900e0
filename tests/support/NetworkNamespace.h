#pragma once

#include <QString>

// Moves the calling thread, and every process it starts from then on, into a network
// namespace of its own with loopback and one veth pair (two addresses in one subnet), so
// that WebRTC peers find host candidates that are not loopback while nothing they send can
// leave the machine. The namespace goes away with the last process in it. Needs root (or
// CAP_SYS_ADMIN and CAP_NET_ADMIN); call it before starting threads that should follow.
namespace NetworkNamespace {

// False, with the reason in *error, when the machine does not allow it; the thread then
// stays where it was.
bool enterWithVethPair(QString *error);

} // namespace NetworkNamespace
