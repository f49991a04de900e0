/*
 * Uploads one file as a single request and turns its end into either finished or errorOcurred.
 * m_request is set only while an outcome is still expected, so clearing it is how both onFinished
 * and cancel close the transfer.
 */
#include "attachments/UploadingTask.h"
#include "attachments/AttachmentLogging.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/FileRequests.h"
#include "foundation/network/NetworkRequest.h"

namespace vorlane {

UploadingTask::UploadingTask(NetworkManager *network, const QString &path)
    : LoadingTask(network), m_path(path)
{ }

void UploadingTask::start()
{
    auto *request = new PostFileRequest(m_path);
    m_request = request;
    // The callbacks belong to the request, which may outlive the task, so they hold it weakly.
    QPointer<UploadingTask> self(this);
    request->onFinished([self] {
        if (self)
            self->onFinished();
    });
    request->onUploadProgress([self](qint64 sent, qint64 total) {
        if (self)
            emit self->progressChanged(sent, total);
    });
    m_network->send(request, false);
}

void UploadingTask::onFinished()
{
    dwel::network::Request *request = m_request;
    m_request.clear();
    // No request means the upload was cancelled, and a cancel reports nothing.
    if (!request)
        return;
    if (!request->errors().isEmpty()) {
        // With several errors only the last one is reported.
        const auto error = request->errors().constLast();
        qCDebug(lcUploadingTask) << "PostFileRequest failed" << error.code << error.domain;
        emit errorOcurred(error.code, error.domain);
        return;
    }
    PostFileResponse response;
    response.fromJson(m_network->api()->getJsonResponse(request, true));
    // A transfer that went through can still carry a refusal in its body.
    if (response.errorCode() != 0) {
        qCCritical(lcUploadingTask)
            << "PostFileRequest:" << response.errorCode() << ":" << response.errorMessage();
        emit errorOcurred(response.errorCode(), QByteArrayLiteral("response"));
        return;
    }
    // An empty uuid is passed on as it is; LoadingManager::onUploaded treats it as a failure.
    const QString uuid = response.fileUuid();
    qCDebug(lcUploadingTask) << "operator()"
                             << "PostFileRequest finished" << uuid;
    emit finished(uuid);
}

void UploadingTask::cancel()
{
    if (!m_request)
        return;
    dwel::network::Request *request = m_request;
    // Cleared and disconnected before abort, so a callback set off by the abort finds nothing to
    // report.
    m_request.clear();
    request->disconnect();
    request->abort();
}

} // namespace vorlane
