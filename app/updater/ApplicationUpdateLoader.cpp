#include "app/updater/ApplicationUpdateLoader.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

Q_LOGGING_CATEGORY(lcUpdateLoader, "application_updater_loader")

namespace core {

QString loggableUrl(const QString &url)
{
    return QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery
                                     | QUrl::RemoveFragment);
}

ApplicationUpdateLoader::ApplicationUpdateLoader(QObject *parent) : QObject(parent) { }

bool ApplicationUpdateLoader::isLoading() const
{
    return m_reply && m_reply->isRunning();
}

QNetworkRequest ApplicationUpdateLoader::makeRequest(const QString &url)
{
    QNetworkRequest request {QUrl(url)};
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

void ApplicationUpdateLoader::startLoading(const QString &url)
{
    qCDebug(lcUpdateLoader) << "startLoading" << loggableUrl(url) << m_updateFilePath;
    if (isLoading()) {
        qCDebug(lcUpdateLoader) << "startLoading"
                                << "a download is already running";
        return;
    }
    QNetworkReply *reply = m_networkManager.get(makeRequest(url));
    m_reply = reply;
    emit loadingStarted();

    if (QFile::exists(m_updateFilePath))
        QFile::remove(m_updateFilePath);
    auto *file = new QFile(m_updateFilePath, reply);
    if (m_updateFilePath.isEmpty() || !file->open(QIODevice::WriteOnly)) {
        qCWarning(lcUpdateLoader) << "startLoading"
                                  << "cannot open the update file";
        reply->abort();
        reply->deleteLater();
        emit errorOccured();
        return;
    }
    connect(reply, &QNetworkReply::downloadProgress, this,
            &ApplicationUpdateLoader::progressChanged);
    connect(reply, &QNetworkReply::readyRead, this,
            [this, reply, file] { onReadyRead(reply, file); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, file] { onFinished(reply, file); });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError) {
        qCDebug(lcUpdateLoader) << "startLoading"
                                << "download failed:" << reply->error();
        emit errorOccured();
        reply->deleteLater();
    });
}

void ApplicationUpdateLoader::onReadyRead(QNetworkReply *reply, QFile *file)
{
    if (reply->error() != QNetworkReply::NoError) {
        emit errorOccured();
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (file->write(bytes) != bytes.size()) {
        qCWarning(lcUpdateLoader) << "startLoading"
                                  << "cannot write the update file";
        file->close();
        reply->abort();
    }
}

void ApplicationUpdateLoader::onFinished(QNetworkReply *reply, QFile *file)
{
    if (reply->error() != QNetworkReply::NoError || !file->isOpen()) {
        emit errorOccured();
        return;
    }
    onReadyRead(reply, file); // whatever is still buffered
    const bool flushed = file->isOpen() && file->flush();
    file->close();
    reply->deleteLater();
    if (!flushed || file->error() != QFileDevice::NoError) {
        qCWarning(lcUpdateLoader) << "startLoading"
                                  << "cannot write the update file";
        emit errorOccured();
        return;
    }
    emit loadingFinished();
}

void ApplicationUpdateLoader::cancelLoading()
{
    // An abort ends the reply with an error: a cancel is none, so the reply's signals go first.
    if (QNetworkReply *reply = m_reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (QFile::exists(m_updateFilePath))
        QFile::remove(m_updateFilePath);
    emit loadingCanceled();
}

void ApplicationUpdateLoader::getUpdateSize(const QString &url)
{
    qCDebug(lcUpdateLoader) << "getUpdateSize" << loggableUrl(url);
    QNetworkReply *reply = m_networkManager.head(makeRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (!reply->hasRawHeader("Content-Length"))
            return;
        bool ok = false;
        const qlonglong size = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok, 10);
        emit sizeChanged(ok ? size : 0);
    });
}

} // namespace core
