#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWindow;

// Where a main window opens when no geometry of its own is stored: the default instance's on
// the left, any other instance's beside it on the right, the pair centred in the screen's
// available area, each inside it with its frame (shrunk to fit when the area is smaller, never
// below the window's minimum size).
namespace windowplacement {

// The slot of an instance key: 0 for the default instance, 1 for any other.
int slotOf(const QString &instanceKey);

// The window's geometry (without its frame) in available for a window of size and minimum in
// slot.
QRect firstGeometry(const QRect &available, const QSize &size, const QSize &minimum, int slot);

// Sets window's geometry in its screen, for the slot of the application's name.
void placeFirst(QWindow *window);

} // namespace windowplacement
