#include "program/WindowPlacement.h"

#include <QCoreApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace windowplacement {

namespace {

// Room for a window manager's frame, which a window does not know before it is shown: a
// title bar above, thin borders elsewhere.
const QMargins kFrame(1, 32, 1, 1);

int fitted(int wanted, int minimum, int room)
{
    return std::max(minimum, std::min(wanted, room));
}

} // namespace

int slotOf(const QString &instanceKey)
{
    return instanceKey == QLatin1String("VorlaneDesktop") || instanceKey == QLatin1String("Vorlane")
        ? 0
        : 1;
}

QRect firstGeometry(const QRect &available, const QSize &size, const QSize &minimum, int slot)
{
    const int frameWidth = kFrame.left() + kFrame.right();
    const int frameHeight = kFrame.top() + kFrame.bottom();
    const QSize inner(fitted(size.width(), minimum.width(), available.width() - frameWidth),
                      fitted(size.height(), minimum.height(), available.height() - frameHeight));
    const int outerWidth = inner.width() + frameWidth;
    const int outerHeight = inner.height() + frameHeight;
    // The pair side by side when both fit; else the first at the left edge, the second at the
    // right one, overlapping in the middle.
    const int pairLeft = available.x() + std::max(0, (available.width() - 2 * outerWidth) / 2);
    const int rightmost = available.x() + available.width() - outerWidth;
    const int x = slot == 0 ? pairLeft : std::min(pairLeft + outerWidth, rightmost);
    const int y = available.y() + std::max(0, (available.height() - outerHeight) / 2);
    return {QPoint(std::max(available.x(), x) + kFrame.left(), y + kFrame.top()), inner};
}

void placeFirst(QWindow *window)
{
    if (!window || !window->screen())
        return;
    window->setGeometry(firstGeometry(window->screen()->availableGeometry(), window->size(),
                                      window->minimumSize(),
                                      slotOf(QCoreApplication::applicationName())));
}

} // namespace windowplacement
