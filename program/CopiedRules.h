#pragma once

#include <QByteArray>

// Some start-up choices copy a rule out of Qt's sources (which backend Qt draws with on X, when
// its xcb GLX check lets GL draw on a thread). A copy holds for the release series it was read
// from; on another the program leaves the choice to Qt.
namespace copiedrules {

// The Qt series the copies were read from.
constexpr char kQtSeries[] = "6.4";

// Whether version ("6.4.2") is of series ("6.4"): the same major and minor numbers.
bool inSeries(const QByteArray &version, const QByteArray &series);

// Whether the running Qt (qVersion()) is the one the copies were read from.
bool holdForRunningQt();

} // namespace copiedrules
