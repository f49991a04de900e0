/*
 * Accepts a PIN on every PinHash verdict but Wrong, calling storeHashed before it returns when the
 * match was in the clear.
 */
#include "models/PinCheck.h"

#include "crypto/engine/PinHash.h"

bool checkStoredPin(const QString &pin, const QString &stored,
                    const std::function<void(const QString &pin)> &storeHashed)
{
    const auto verdict = PinHash::verify(pin, stored, PinHash::ClearForm::FourDigits);
    if (verdict == PinHash::Verdict::RightInClear)
        storeHashed(pin);
    return verdict != PinHash::Verdict::Wrong;
}
