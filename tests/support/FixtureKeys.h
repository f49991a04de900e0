#pragma once

#include "crypto/engine/CryptoEngine.h"

// Key pairs for the accounts and peers that tests make. A 2048-bit key pair takes a tenth to a
// third of a second to make and the suites make hundreds: a test process hands out the pairs of
// fixture_keys.txt in order, each pair once, and makes new ones after the last. Two accounts of
// one process never share a pair; processes share no server or account.
namespace fixturekeys {

// The next pair, in the form CryptoEngine::newKeyPair() gives; safe from any thread.
vorlane::CryptoEngine::KeyPairDer next();

} // namespace fixturekeys
