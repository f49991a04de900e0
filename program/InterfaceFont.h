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

// Makes the font engines the first screen's texts ask for (the default font, and Inter at the
// sizes and weights of the theme's body, title and footnote fonts at scale 1), so that the main
// window's documents find them made. Called on the GUI thread, whose font cache they fill, while
// the engine's loader thread still compiles those documents.
void prepareFirstScreen();

} // namespace interfacefont
