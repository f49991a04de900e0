/*
 * Opens its own connection to an X server and answers from what that server holds. grab() copies
 * root window pixels into a QImage, and showsWindowTitled() walks the window tree from the root;
 * without a connection they return a null image and false.
 */
#include "support/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window may go while the tree is walked: its errors are answers, not the end of the test.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Searches depth first and stops at the first match. A window is viewable only if all its
// ancestors are mapped, so skipping the children of one that is not misses nothing.
bool viewableWithTitle(Display *display, Window window, const QByteArray &title)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool matches = QByteArray(name).startsWith(title);
        XFree(name);
        if (matches)
            return true;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int index = 0; index < count && !found; ++index)
        found = viewableWithTitle(display, children[index], title);
    if (children)
        XFree(children);
    return found;
}

} // namespace

XScreen::XScreen(const QString &display) : m_display(XOpenDisplay(display.toLatin1().constData()))
{
    // The handler is process-wide and stays in place after this object is destroyed.
    XSetErrorHandler(&ignoreError);
}

XScreen::~XScreen()
{
    if (m_display)
        XCloseDisplay(m_display);
}

QImage XScreen::grab(const QRect &area) const
{
    if (!m_display || area.isEmpty())
        return {};
    // An area reaching outside the screen is an X error, which the handler swallows; the call then
    // returns null.
    XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(),
                              unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts assume red, green and blue in bytes 2, 1 and 0: pixel 0x336699 gives
            // 0x33, 0x66 and 0x99.
            line[x] = qRgb(int((pixel & image->red_mask) >> 16),
                           int((pixel & image->green_mask) >> 8), int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool XScreen::showsWindowTitled(const QString &title) const
{
    return m_display && viewableWithTitle(m_display, DefaultRootWindow(m_display), title.toUtf8());
}
