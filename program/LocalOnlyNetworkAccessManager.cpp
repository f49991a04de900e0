#include "program/LocalOnlyNetworkAccessManager.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcLocalOnlyNetworkAccessManager, "localonlynetworkaccess")

// A reply that finishes with an error as soon as the event loop runs, as a failed connection
// would, so the requesting item sees its usual error path.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                 QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        // Opening clears the error text: open first.
        QNetworkReply::open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("Remote loads are refused"));
        setFinished(true);
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(ContentAccessDenied);
            emit finished();
        });
    }

    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

bool LocalOnlyNetworkAccessManager::isRefused(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QNetworkReply *LocalOnlyNetworkAccessManager::createRequest(Operation operation,
                                                            const QNetworkRequest &request,
                                                            QIODevice *data)
{
    if (!isRefused(request.url()))
        return QNetworkAccessManager::createRequest(operation, request, data);
    // The host only: the rest of an address may carry what the page author put in it.
    qCInfo(lcLocalOnlyNetworkAccessManager)
        << "createRequest Refused a remote load from" << request.url().host();
    return new RefusedReply(operation, request, this);
}
