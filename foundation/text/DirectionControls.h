#pragma once

#include <QChar>
#include <QString>

namespace dwel::text {

// The characters that only steer the direction of the text around them (Unicode's Bidi_Control:
// U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069). In a file name they make
// "cod\u202Efdp.exe" show as "codexe.pdf".
bool isDirectionControl(QChar c);
// name without them: what file names that come from a peer or a picked file are taken in as.
QString withoutDirectionControls(const QString &name);

} // namespace dwel::text
