#pragma once

#include <QObject>

namespace dwel::network {

// Tells whether the server can be reached. Implementations announce every change of
// status() with statusChanged(), once per change.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(dwel::network::NetworkMonitor::Status status READ status NOTIFY statusChanged)

public:
    enum Status {
        Offline = 0, // the last check did not reach the server, or none has ended yet
        Online = 1, // the last check reached the server
    };
    Q_ENUM(Status)

    explicit NetworkMonitor(QObject *parent = nullptr) : QObject(parent) { }

    virtual Status status() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void statusChanged();
};

} // namespace dwel::network
