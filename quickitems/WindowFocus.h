#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QGuiApplication;

// Whether a window is the application's focus window, the one that takes the keys (the QML type
// WindowFocus of dwel.vorlane.controls). Unlike QWindow::isActive(), which a window shares with
// the windows it is transient for and those transient for it, only one window has it. Read at
// the moment it is asked (a window losing the focus reads false already while its focus-out is
// delivered); focusedChanged follows each change for this window, and no other focus change.
// The focus is that of the application handed to useApplication() (the QML registration hands
// it before any document is made); one made before that warns and is never focused. GUI thread.
class WindowFocus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)

public:
    explicit WindowFocus(QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool focused() const;

    // The application whose focus watchers made from now on follow; it outlives them.
    static void useApplication(QGuiApplication *application);

signals:
    void windowChanged();
    void focusedChanged();

private:
    void update();

    QGuiApplication *const m_application;
    QPointer<QWindow> m_window;
    bool m_focused = false;
};
