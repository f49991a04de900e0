/*
 * Computes a menu window's corner, whether it fits below its point, and the area it is measured
 * against. Each setter stores its value, emits its signal and then runs place(), which works out
 * all three results afresh from the members and signals those that differ. Screen changes lead to
 * the same place(). useApplication() has to come before construction, because the constructor
 * copies the static pointer into a const member.
 */
#include "quickitems/MenuPlacement.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QtMath>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcMenuPlacement, "menuplacement")

namespace {

QGuiApplication *placementApplication = nullptr;

// The EWMH test: a compositing manager owns the selection _NET_WM_CM_S<n> of the screen it
// composites.
bool x11Compositing(xcb_connection_t *connection)
{
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        // The 1 asks for an existing atom only: when nobody has named this selection the reply
        // holds XCB_ATOM_NONE, and the screen is passed over. Replies are allocated by xcb and
        // freed here.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()),
            nullptr);
        if (!atom)
            continue;
        const xcb_atom_t selection = atom->atom;
        std::free(atom);
        if (selection == XCB_ATOM_NONE)
            continue;
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
        // The owner is read before its reply is freed; free() accepts the null of a failed
        // request.
        std::free(owner);
        if (owned)
            return true;
    }
    return false;
}

} // namespace

MenuPlacement::MenuPlacement(QObject *parent)
    : QObject(parent), m_application(placementApplication),
      m_compositing(compositingActive(placementApplication))
{
    // Nothing is connected in this case, so only the setters run place() later, with no screen to
    // measure.
    if (!m_application) {
        qCWarning(lcMenuPlacement) << "MenuPlacement"
                                   << "No application was handed over";
        return;
    }
    const auto screens = m_application->screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    connect(m_application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        place();
    });
    // Queued, so that place() looks up the screens from the event loop, after the code that emits
    // the removal has finished.
    connect(m_application, &QGuiApplication::screenRemoved, this, &MenuPlacement::place,
            Qt::QueuedConnection);
    place();
}

void MenuPlacement::useApplication(QGuiApplication *application)
{
    placementApplication = application;
}

bool MenuPlacement::compositingActive(QGuiApplication *application)
{
    if (!application)
        return false;
    // Platforms other than xcb are taken to composite; on xcb the selection owners decide.
    if (application->platformName() != QLatin1String("xcb"))
        return true;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() && x11Compositing(x11->connection());
}

void MenuPlacement::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, &MenuPlacement::place);
    connect(screen, &QScreen::geometryChanged, this, &MenuPlacement::place);
}

void MenuPlacement::setPoint(const QPointF &point)
{
    if (m_point == point)
        return;
    m_point = point;
    emit pointChanged();
    place();
}

void MenuPlacement::setSize(const QSizeF &size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
    place();
}

void MenuPlacement::setMargin(const QPointF &margin)
{
    if (m_margin == margin)
        return;
    m_margin = margin;
    emit marginChanged();
    place();
}

void MenuPlacement::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    emit mirroredChanged();
    place();
}

void MenuPlacement::setUpward(bool upward)
{
    if (m_upward == upward)
        return;
    m_upward = upward;
    emit upwardChanged();
    place();
}

void MenuPlacement::place()
{
    // Floored, not truncated: -0.5 becomes -1, a pixel of the screen to the left, where a cast
    // would give 0.
    const QPoint at(qFloor(m_point.x()), qFloor(m_point.y()));
    QScreen *screen = m_application ? m_application->screenAt(at) : nullptr;
    if (!screen && m_application)
        screen = m_application->primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int width = int(m_size.width());
    const int height = int(m_size.height());
    const int marginX = int(m_margin.x());
    const int marginY = int(m_margin.y());
    // Edges as coordinates one past the last pixel, as the window's size counts them.
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    // In an area from 0 to 1920 with width 200 and margin 10, a point at 1900 gives min(1900,
    // 1720) - 10 = 1710. Mirrored, a point at 50 gives max(-150, 0) + 10 = 10.
    const int x = m_mirrored ? std::max(at.x() - width, area.x()) + marginX
                             : std::min(at.x(), right - width) - marginX;
    // With the point at 1000, height 300 and margin 10, upward gives 710: the window ends at 1010
    // and the menu inside it at 1000. Downward gives 990, with the menu's top at 1000.
    const int y = m_upward ? at.y() - height + marginY : at.y() - marginY;
    const bool fitsBelow = at.y() + height <= bottom;
    // All of it stored before any signal: a binding of upward to fitsBelow places the window
    // again from within the signal, and what it places must stand.
    const bool areaMoved = area != m_area;
    const bool fitChanged = fitsBelow != m_fitsBelow;
    const bool moved = QPoint(x, y) != m_position;
    m_area = area;
    m_fitsBelow = fitsBelow;
    m_position = QPoint(x, y);
    if (areaMoved)
        emit areaChanged();
    if (fitChanged)
        emit fitsBelowChanged();
    if (moved)
        emit positionChanged();
}
