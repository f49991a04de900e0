#pragma once

#include <QString>

#include <sys/types.h>

// A private X display for tests that need real windows: Xvfb at a given screen size on a display
// number it picks itself (-displayfd), so parallel test runs never share a display, optionally
// with openbox on it where window activation and focus matter. Usable before the application
// object exists (no Qt event loop involved). Mesa's llvmpipe renders OpenGL on it. The window
// manager and the display end with the object.
class XvfbDisplay
{
public:
    struct Options
    {
        int width = 1280;
        int height = 800;
        bool windowManager = false;
    };

    explicit XvfbDisplay(const Options &options);
    ~XvfbDisplay();

    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Starts the server (and the window manager) and waits until they are ready.
    bool start(QString *error);
    // ":N" once started.
    QString name() const { return m_name; }
    // Points this process (and so the processes it starts) at the display: DISPLAY,
    // QT_QPA_PLATFORM=xcb and Mesa's software rasteriser.
    void exportEnvironment() const;

private:
    bool startServer(QString *error);
    bool startWindowManager(QString *error);

    Options m_options;
    QString m_name;
    QString m_readyFile;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};
