#pragma once

#include <QString>

#include <functional>

// The PIN check of the Info objects whose record a PIN guards (a chat, a contact, a group).
// True when pin opens stored: a PIN in PinHash's stored form, or exactly four digits earlier data
// kept in the clear. A right PIN found in the clear is handed to storeHashed, which puts its
// stored form in the record's place. Pure but for that call; GUI thread, as the objects are.
bool checkStoredPin(const QString &pin, const QString &stored,
                    const std::function<void(const QString &pin)> &storeHashed);
