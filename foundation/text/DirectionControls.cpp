/*
 * Removes bidirectional control characters from text, testing one UTF-16 unit at a time; all of
 * them fit in one unit, so surrogate pairs stay whole.
 */
#include "foundation/text/DirectionControls.h"

namespace dwel::text {

bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e)
        || (u >= 0x2066 && u <= 0x2069);
}

QString withoutDirectionControls(const QString &name)
{
    QString kept = name;
    kept.removeIf(isDirectionControl);
    return kept;
}

} // namespace dwel::text
