#pragma once

#include <QByteArray>
#include <QString>

// Replays an input of the call signalling fuzz target on a fresh one-to-one session: the first
// byte makes the session the initiator (bit 0); the rest holds frames of the subscription channel
// separated by NUL bytes, and a frame of one of the letters P (the page created its connection),
// S (its local description), C, D, F (ICE connected, disconnected, failed), E (connection
// established) or A (the user answers) plays the page or the user instead. The session has no
// signalling server. Returns what went wrong: the empty text when the session's connection
// generation never went back nor left the positive numbers. Needs an application object.
namespace SignallingReplay {

QString violation(const QByteArray &input);

} // namespace SignallingReplay
