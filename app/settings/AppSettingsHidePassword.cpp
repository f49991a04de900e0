#include "app/settings/AppSettings.h"

#include "crypto/engine/PinHash.h"

#include <QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcAppSettings)

namespace {

constexpr int kHidePasswordMaxLength = 255;

bool isHidePasswordDigits(const QString &text, int count)
{
    return text.size() == count
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool AppSettings::hasHidePassword() const
{
    return !hidePasswordValue().isEmpty();
}

bool AppSettings::verifyHidePassword(const QString &text)
{
    if (text.isEmpty() || text.size() > kHidePasswordMaxLength)
        return false;
    switch (hidePasswordStrength()) {
    case 1:
        if (!isHidePasswordDigits(text, 6))
            return false;
        break;
    case 2:
        if (!isHidePasswordDigits(text, 4))
            return false;
        break;
    default:
        break;
    }
    const auto verdict = PinHash::verify(text, hidePasswordValue(), PinHash::ClearForm::AnyText);
    if (verdict != PinHash::Verdict::RightInClear)
        return verdict == PinHash::Verdict::Right;
    const QString hashed = PinHash::make(text, PinHash::kHidePasswordIterations);
    QMetaObject::invokeMethod(
        this,
        [this, hashed] {
            const QString current = hidePasswordValue();
            if (hashed.isEmpty() || current.isEmpty() || PinHash::isHashed(current))
                return;
            qCDebug(lcAppSettings) << "verifyHidePassword"
                                   << "The password kept in the clear is stored hashed";
            setHidePasswordValue(hashed);
        },
        Qt::QueuedConnection);
    return true;
}

void AppSettings::setHidePassword(const QString &text)
{
    const QString stored = PinHash::make(text, PinHash::kHidePasswordIterations);
    if (!text.isEmpty() && stored.isEmpty()) {
        qCWarning(lcAppSettings) << "setHidePassword"
                                 << "The password could not be hashed";
        return;
    }
    qCDebug(lcAppSettings) << "setHidePassword" << (stored.isEmpty() ? "cleared" : "set");
    setHidePasswordValue(stored);
}
