/*
 * Compares a fresh reading of the application's focus window with the last value announced, on
 * each focus or window change, and emits focusedChanged only when the two differ.
 */
#include "quickitems/WindowFocus.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWindowFocus, "windowfocus")

namespace {

QGuiApplication *focusApplication = nullptr;

} // namespace

WindowFocus::WindowFocus(QObject *parent) : QObject(parent), m_application(focusApplication)
{
    if (!m_application) {
        qCWarning(lcWindowFocus) << "WindowFocus"
                                 << "No application was handed over";
        return;
    }
    connect(m_application, &QGuiApplication::focusWindowChanged, this, &WindowFocus::update);
}

void WindowFocus::useApplication(QGuiApplication *application)
{
    focusApplication = application;
}

void WindowFocus::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
    // Swapping the watched window raises no focusWindowChanged, so the comparison is run here.
    update();
}

bool WindowFocus::focused() const
{
    // Without the first test, no window would equal no focus window and read as focused.
    return m_window && m_application && m_application->focusWindow() == m_window;
}

void WindowFocus::update()
{
    const bool focused = this->focused();
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}
