#pragma once

#include <QStringList>

// The interface's typeface: the nine weights of Inter served under qrc:/fonts/.
namespace interfacefont {

// The nine font files, Thin to Black.
QStringList files();

// Adds the nine files to the application's fonts and makes Inter the application's default
// family, keeping the platform's default size, so that text metrics (and the theme's scale)
// no longer depend on the desktop's font choice; emoji and Arabic Inter lacks are drawn with
// Noto Color Emoji and Noto Sans Arabic. False, with a warning, when a file does not
// load; the default font is then left alone. Needs the GUI application object.
bool install();

} // namespace interfacefont
