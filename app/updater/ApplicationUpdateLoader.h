#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class QFile;
class QNetworkReply;

namespace core {

// Downloads an update archive into one fixed file, writing the bytes as they arrive, and asks
// for an archive's size with a HEAD request. Requests use HTTP/1.1, follow redirects except from
// HTTPS to HTTP, and fail on certificate errors. Any network or HTTP error, and a file that cannot
// be opened or written, reaches errorOccured() (possibly more than once for one failure: treat it
// as a state); loadingFinished() means every byte was written and the file closed. A startLoading
// while a download runs is ignored. GUI thread.
class ApplicationUpdateLoader : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationUpdateLoader(QObject *parent = nullptr);

    void setUpdateFilePath(const QString &path) { m_updateFilePath = path; }
    QString updateFilePath() const { return m_updateFilePath; }
    bool isLoading() const;

    void startLoading(const QString &url);
    // Aborts a running download, which then reports nothing else, deletes the file and emits
    // loadingCanceled().
    void cancelLoading();
    void getUpdateSize(const QString &url);

signals:
    void progressChanged(qlonglong bytesLoaded, qlonglong bytesTotal);
    void loadingStarted();
    void loadingFinished();
    void loadingCanceled();
    void errorOccured();
    void sizeChanged(qlonglong size);

private:
    static QNetworkRequest makeRequest(const QString &url);
    void onReadyRead(QNetworkReply *reply, QFile *file);
    void onFinished(QNetworkReply *reply, QFile *file);

    QNetworkAccessManager m_networkManager;
    QPointer<QNetworkReply> m_reply;
    QString m_updateFilePath;
};

// The URL as logs may show it: no user information, query or fragment.
QString loggableUrl(const QString &url);

} // namespace core
