#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct _XDisplay;

// What an X display shows, asked of the server by a client of its own: the pixels of an area of
// the screen as the server holds them (what a person sees, not what a window would draw of
// itself now), and whether a window of a title is mapped and viewable. For the displays of
// XvfbDisplay (24 bits, composing nothing: the screen holds what each window last drew there).
// Sets an Xlib error handler for the process that ignores errors (a window that goes while it is
// asked about).
class XScreen
{
public:
    explicit XScreen(const QString &display);
    ~XScreen();

    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // The area of the screen, in the screen's coordinates; null when it cannot be read.
    QImage grab(const QRect &area) const;
    // Whether a viewable window anywhere in the tree has a name that begins with title (under a
    // window manager the program's window is a child of the manager's frame).
    bool showsWindowTitled(const QString &title) const;

private:
    _XDisplay *m_display = nullptr;
};
