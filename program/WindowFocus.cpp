/*
 * Turns the application's focus changes into one window's focused state, which update() recomputes
 * on each change and after setWindow().
 */
#include "program/WindowFocus.h"

#include <QGuiApplication>

WindowFocus::WindowFocus(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WindowFocus::update);
}

void WindowFocus::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
    update();
}

bool WindowFocus::focused() const
{
    return m_window && QGuiApplication::focusWindow() == m_window;
}

void WindowFocus::update()
{
    const bool focused = this->focused();
    // Focus moving between two other windows leaves the state false and emits nothing.
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}
