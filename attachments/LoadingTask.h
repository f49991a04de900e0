#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace dwel::network {
class Request;
}

namespace vorlane {

class NetworkManager;

// One transfer of an encrypted attachment file. A task reports at most one of finished and
// errorOcurred, and only once its request has ended; the request layer owns and deletes the
// request, so the task holds it weakly. Tasks never touch the database. GUI thread.
class LoadingTask : public QObject
{
    Q_OBJECT

public:
    explicit LoadingTask(NetworkManager *network) : m_network(network) { }
    ~LoadingTask() override;

    virtual void start() { }
    virtual void cancel() { }

signals:
    void finished(const QString &uuid);
    void progressChanged(qlonglong bytesLoaded, qlonglong bytesTotal);
    void errorOcurred(int errorCode, const QByteArray &category);

protected:
    NetworkManager *m_network;
    QPointer<dwel::network::Request> m_request;
};

} // namespace vorlane
