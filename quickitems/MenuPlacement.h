#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class QGuiApplication;
class QScreen;

// Where a menu window goes on the screen (the QML type MenuPlacement of dwel.vorlane.controls):
// given the point the menu opens at (screen coordinates), the window's size and the margin
// between the window's edges and the menu inside it, the window's top-left corner. The menu's
// left edge goes on the point (its right edge in a right-to-left layout), its top edge (its
// bottom edge when upward). The window is kept inside the available area of the screen under
// the point: moved left from that area's right edge, and in a right-to-left layout right from
// its left edge, by one margin more; vertically it is not moved, the owner opens it upward when
// it does not fit below. Follows the screens' changes of the application handed to
// useApplication() (the QML registration hands it before any document is made); one made before
// that warns and places against an empty area. GUI thread.
class MenuPlacement : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF point READ point WRITE setPoint NOTIFY pointChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QPointF margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(bool upward READ upward WRITE setUpward NOTIFY upwardChanged)
    // The available geometry of the screen under the point (the primary screen's when no screen
    // is there).
    Q_PROPERTY(QRect area READ area NOTIFY areaChanged)
    // The window, put down at the point, ends above the bottom of the area. It does not depend
    // on upward, which the owner may bind to it.
    Q_PROPERTY(bool fitsBelow READ fitsBelow NOTIFY fitsBelowChanged)
    Q_PROPERTY(QPoint position READ position NOTIFY positionChanged)
    // A compositing manager draws translucent windows over what lies beneath; without one (an X
    // display without a compositor) a window's transparent margin shows black. Read when made.
    Q_PROPERTY(bool compositing READ compositing CONSTANT)

public:
    explicit MenuPlacement(QObject *parent = nullptr);

    QPointF point() const { return m_point; }
    void setPoint(const QPointF &point);
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    QPointF margin() const { return m_margin; }
    void setMargin(const QPointF &margin);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);
    bool upward() const { return m_upward; }
    void setUpward(bool upward);

    QRect area() const { return m_area; }
    bool fitsBelow() const { return m_fitsBelow; }
    QPoint position() const { return m_position; }
    bool compositing() const { return m_compositing; }

    // The application whose screens placements made from now on follow; it outlives them.
    static void useApplication(QGuiApplication *application);
    // Whether the window system of application composites translucent windows.
    static bool compositingActive(QGuiApplication *application);

signals:
    void pointChanged();
    void sizeChanged();
    void marginChanged();
    void mirroredChanged();
    void upwardChanged();
    void areaChanged();
    void fitsBelowChanged();
    void positionChanged();

private:
    void place();
    void watchScreen(QScreen *screen);

    QGuiApplication *const m_application;
    QPointF m_point;
    QSizeF m_size;
    QPointF m_margin;
    bool m_mirrored = false;
    bool m_upward = false;
    QRect m_area;
    bool m_fitsBelow = true;
    QPoint m_position;
    bool m_compositing;
};
