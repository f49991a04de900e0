#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class Application;
class QLocalServer;
class QLocalSocket;

// The test program's seam into a running program: a local socket at a path the test names, over
// which each line is one JSON command {"cmd": name, ...} answered by one JSON line {"ok": true,
// ...} or {"ok": false, "error": text}. Commands are entries of one table (commands()), so a
// test that needs more of the program adds an entry. Built into the test program only, never
// into the program itself. GUI thread.
class ControlServer : public QObject
{
    Q_OBJECT

public:
    using Command = std::function<QJsonObject(const QJsonObject &arguments)>;

    ControlServer(Application *application, QObject *parent = nullptr);

    // Listens at path (an old socket file there is removed first).
    bool listen(const QString &path);

private:
    QHash<QString, Command> commands();
    void onConnection();
    void onReadyRead(QLocalSocket *socket);
    QJsonObject run(const QJsonObject &command);

    Application *m_application;
    QLocalServer *m_server;
    QHash<QString, Command> m_commands;
};
