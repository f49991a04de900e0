#include "program/SingleInstance.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QWindow>

namespace {

constexpr int kConnectTimeoutMs = 30000;

} // namespace

SingleInstance::SingleInstance(const QString &key) : m_key(key), m_memory(key) { }

SingleInstance::~SingleInstance()
{
    // The server stops listening before the segment is released.
    m_server.close();
    m_memory.detach();
}

bool SingleInstance::acquire()
{
    if (!m_memory.create(1, QSharedMemory::ReadWrite)) {
        // A segment left by a crashed process goes with its last detach; a living first
        // instance keeps its own.
        m_memory.attach(QSharedMemory::ReadWrite);
        m_memory.detach();
        if (!m_memory.create(1, QSharedMemory::ReadWrite)) {
            qDebug() << "lock error:" << m_memory.errorString();
            return false;
        }
    }
    QLocalServer::removeServer(m_key);
    if (!m_server.listen(m_key)) {
        qDebug() << "listen error:" << m_server.errorString();
        return false;
    }
    return true;
}

void SingleInstance::activateFirstInstance()
{
    qDebug() << "Another instance already running";
    QLocalSocket socket;
    socket.connectToServer(m_key, QIODevice::ReadWrite);
    socket.waitForConnected(kConnectTimeoutMs);
}

void SingleInstance::raiseOnConnection()
{
    const QWindowList windows = QGuiApplication::allWindows();
    if (!windows.isEmpty()) {
        QWindow *window = windows.first();
        connectWindow(window);
        return;
    }
    QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &m_server,
        [this](QWindow *window) {
            if (window)
                connectWindow(window);
        },
        Qt::SingleShotConnection);
}

void SingleInstance::connectWindow(QWindow *window)
{
    QObject::connect(&m_server, &QLocalServer::newConnection, window, [this, window] {
        // The connection itself is the request; its socket is not needed.
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            socket->deleteLater();
        activate(window);
    });
}

void SingleInstance::activate(QWindow *window)
{
    qDebug() << "Activate window by another instance" << window;
    if (window->visibility() == QWindow::Minimized || window->visibility() == QWindow::FullScreen)
        window->show();
    window->raise();
    window->requestActivate();
}
