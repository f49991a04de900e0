// The sync manager's conversation with the server: sync id, password, state reports, the
// main device's calls and the sync pushes.
#include "sync/SyncManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/FileRequests.h"
#include "api/requests/SyncRequests.h"
#include "sync/SyncLogging.h"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace vorlane {

namespace {

// Carries the linking's traffic with the server and turns answers and pushes into status changes
// and signals. Each call builds a request, attaches a finish handler and passes it to send; the
// handler later updates m_status, m_syncId or the counters. onLongPollMessageReceived is the way
// in for pushes and leads to the download, a new getSync, a reset or handleSyncStatePush.
// m_isMaster splits many paths, because only a secondary device is wiped when its sync goes.
// m_resetGeneration lets sync id answers and retries from before a reset be recognised and
// dropped.
constexpr int kSyncPassTimerMs = 100;
constexpr int kUnauthorized = 401;
constexpr char kFirstPassChar = '!';
constexpr char kLastPassChar = '~';

// True (and a debug line) when the request recorded an error.
bool requestFailed(const dwel::network::Request *request, const char *name)
{
    if (request->errors().isEmpty())
        return false;
    // The last recorded error is the one reported; constLast() needs a non-empty list, which the
    // return above ensures.
    const dwel::network::Error &error = request->errors().constLast();
    qCDebug(lcSync) << "operator()" << name << "failed" << error.code << request->errorString();
    return true;
}

} // namespace

void SyncManager::send(Request *request)
{
    m_net->send(request, false);
}

void SyncManager::generateSyncPass()
{
    // Counts the draws still waiting on their timer: raised here at once and lowered when the
    // timer fires, so it is above zero while a new password is on its way.
    ++m_syncPassDraws;
    QTimer::singleShot(kSyncPassTimerMs, this, [this] {
        --m_syncPassDraws;
        QString pass;
        pass.reserve(kSyncPassLength);
        // Both ends are included: '~' (126) minus '!' (33) plus 1 gives 94 characters. bounded(94)
        // yields 0 to 93, so the codes run from 33 to 126, printable ASCII without the space.
        const int alphabet = kLastPassChar - kFirstPassChar + 1;
        for (int i = 0; i < kSyncPassLength; ++i)
            pass.append(QChar(kFirstPassChar + int(QRandomGenerator::system()->bounded(alphabet))));
        m_syncPass = pass;
        emit syncPassChanged(m_syncPass);
        emit syncLinkChanged();
    });
}

void SyncManager::setSyncPassword(const QString &password)
{
    m_syncPass = password;
    emit syncPassChanged(m_syncPass);
    emit syncLinkChanged();
}

void SyncManager::requestSyncId()
{
    qCDebug(lcSync) << "requestSyncId";
    auto *request = new SyncPostRequest(getDeviceName());
    // Taken at sending time and compared in the handler. clearSlaveData raises the member, so an
    // answer to a request from before a reset cannot set an id on the device that was reset.
    const quint64 generation = m_resetGeneration;
    request->onFinished([this, request, generation] {
        if (generation != m_resetGeneration) {
            qCDebug(lcSync) << "SyncPostRequest::onFinished"
                            << "answer from before a reset dropped";
            return;
        }
        SyncPostResponse response;
        if (requestFailed(request, "SyncPostRequest")) {
            // An unauthorized answer resets the device instead of scheduling a retry; asking again
            // with the same identity would not help. Other errors fall through with an empty sync
            // id and are retried below.
            if (request->errors().constLast().code == kUnauthorized) {
                clearSlaveData();
                return;
            }
        } else {
            response.fromJson(m_api->getJsonResponse(request, true));
        }
        const QString syncId = response.syncId();
        qCInfo(lcSync) << "SyncPostRequest::onFinished"
                       << "sync_id received:" << !syncId.isEmpty();
        if (!syncId.isEmpty()) {
            m_syncIdRetryMs = kSyncIdFirstRetryMs;
            setSyncId(syncId);
            setStatus(Ready);
            return;
        }
        m_syncId.clear();
        setStatus(NotReady);
        // Not at once: a server that keeps failing would be asked in a tight loop.
        QTimer::singleShot(m_syncIdRetryMs, this, [this, generation] {
            if (generation == m_resetGeneration)
                requestSyncId();
        });
        // Doubled after the timer has taken the old value, so the first retry waits
        // kSyncIdFirstRetryMs, the second twice that, and so on up to kSyncIdLastRetryMs. A
        // received id or a reset starts the series again.
        m_syncIdRetryMs = std::min(m_syncIdRetryMs * 2, kSyncIdLastRetryMs);
    });
    send(request);
    setStatus(Null);
}

// The completion signal is emitted after a failed request too, then with the result of a response
// that was never filled, so a listener gets an answer either way. putSyncState works the same.
void SyncManager::putSync(const QString &fileUuid, const QString &syncId)
{
    auto *request = new SyncPutRequest(fileUuid, syncId);
    request->onFinished([this, request] {
        SyncPutResponse response;
        if (!requestFailed(request, "SyncPutRequest"))
            response.fromJson(m_api->getJsonResponse(request, true));
        qCInfo(lcSync) << "SyncPutRequest::onFinished"
                       << "result:" << response.result();
        emit syncPutCompleted(response.result());
    });
    send(request);
}

void SyncManager::putSyncState(const QString &syncId, const QString &state)
{
    qCDebug(lcSync) << "putSyncState" << !syncId.isEmpty() << state;
    auto *request = new SyncPutStateRequest(syncId, state);
    request->onFinished([this, request] {
        SyncPutStateResponse response;
        if (!requestFailed(request, "SyncPutStateRequest"))
            response.fromJson(m_api->getJsonResponse(request, true));
        qCInfo(lcSync) << "SyncPutStateRequest::onFinished"
                       << "result:" << response.result();
        emit syncPutStateCompleted(response.result());
    });
    send(request);
}

// With isMaster the answer is only a list of linked devices to pass on. Without it the device asks
// about its own sync, and a state of "created" leads to its deletion.
void SyncManager::getSync(bool isMaster)
{
    qCDebug(lcSync) << "getSync" << isMaster;
    auto *request = new SyncGetRequest(isMaster);
    request->onFinished([this, request, isMaster] {
        SyncGetResponse response;
        if (!requestFailed(request, "SyncGetRequest"))
            response.fromJson(m_api->getJsonResponse(request, true));
        if (isMaster) {
            const QVariantList slaves = response.slaves();
            qCInfo(lcSync) << "SyncGetRequest::onFinished"
                           << "slaves:" << slaves.size();
            emit syncSlavesReceived(slaves);
            return;
        }
        const bool failed = !request->errors().isEmpty();
        qCDebug(lcSync) << "SyncGetRequest::onFinished"
                        << "state:" << response.state();
        if (response.state() != QLatin1String("created")) {
            // Only a real answer that the sync is gone resets the count. A failed request proves
            // nothing, and resetting on it would let the deletions go on past their limit.
            if (!failed)
                m_ownSyncDeletions = 0;
            return;
        }
        if (m_isMaster)
            deleteOwnSync();
        else
            deleteSync(QString(), false);
    });
    send(request);
}

// A main device is never held back. On a secondary one the check covers Importing and Finished,
// where deleting the sync would end in clearSlaveData and wipe what the import is writing or has
// just written.
bool SyncManager::refusedWhileImporting(const char *operation) const
{
    if (m_isMaster || (m_status != Importing && m_status != Finished))
        return false;
    qCWarning(lcSync) << operation << "refused: the import is under way or done";
    return true;
}

void SyncManager::deleteSync(const QString &syncId, bool isForce)
{
    if (refusedWhileImporting("deleteSync"))
        return;
    qCDebug(lcSync) << "deleteSync" << !syncId.isEmpty() << !m_syncId.isEmpty();
    // An empty argument means the device's own sync. This is remembered for the handler, since on
    // a main device only the deletion of its own sync is followed by another look at the server.
    const bool emptyId = syncId.isEmpty();
    auto *request = new SyncDeleteRequest(emptyId ? m_syncId : syncId);
    request->onFinished([this, request, isForce, emptyId] {
        SyncDeleteResponse response;
        if (!requestFailed(request, "SyncDeleteRequest"))
            response.fromJson(m_api->getJsonResponse(request, true));
        qCInfo(lcSync) << "SyncDeleteRequest::onFinished"
                       << "result:" << response.result();
        if (m_isMaster) {
            if (emptyId)
                lookAtOwnSyncLater();
            return;
        }
        // A secondary device resets itself whatever the server answered, unless the caller passed
        // isForce, which leaves the local data alone.
        if (!isForce) {
            clearSlaveData();
            emit syncRemoved();
        }
    });
    send(request);
}

// Closes a loop: the deletion's handler calls lookAtOwnSyncLater, whose getSync comes back here if
// the sync still exists. m_ownSyncDeletions ends the loop after kOwnSyncDeletions rounds.
void SyncManager::deleteOwnSync()
{
    if (m_ownSyncDeletions >= kOwnSyncDeletions) {
        qCWarning(lcSync) << "deleteOwnSync"
                          << "the server keeps the device's own sync after" << kOwnSyncDeletions
                          << "deletions: left as it is";
        return;
    }
    ++m_ownSyncDeletions;
    deleteSync(QString(), false);
}

void SyncManager::lookAtOwnSyncLater()
{
    // Not at once: a server that keeps the sync would be asked in a tight loop.
    const int doublings = std::clamp(m_ownSyncDeletions - 1, 0, kOwnSyncDeletions - 1);
    // The wait doubles with each deletion: after the first the shift is 0 and the wait is the base
    // time, after the third the shift is 2 and the wait is four times as long. The clamp keeps the
    // shift from going negative when the count is 0.
    QTimer::singleShot(kOwnSyncFirstRetryMs << doublings, this, [this] { getSync(false); });
}

void SyncManager::cancelSync()
{
    if (refusedWhileImporting("cancelSync"))
        return;
    // The queue is emptied before the deletion is sent; the other way round the deletion itself
    // could be dropped with it.
    m_net->cleanQueue();
    deleteSync(m_syncId, false);
}

void SyncManager::uploadSyncFile(const QString &filePath)
{
    auto *request = new PostFileRequest(filePath);
    request->onUploadProgress([](qint64 sent, qint64 total) {
        qCDebug(lcSync) << "SyncManager PostFileRequest progress:" << sent << "of" << total;
    });
    request->onFinished([this, request] {
        if (!request->errors().isEmpty()) {
            qCDebug(lcSync) << "SyncManager PostFileRequest failed";
            return;
        }
        PostFileResponse response;
        response.fromJson(m_api->getJsonResponse(request, true));
        if (response.errorCode() != 0) {
            qCCritical(lcSync) << "SyncManager PostFileRequest:" << response.errorCode() << ":"
                               << response.errorMessage();
            return;
        }
        m_fileUuid = response.fileUuid();
        emit fileUuidChanged();
        qCDebug(lcSync) << "SyncManager PostFileRequest finished" << m_fileUuid;
    });
    send(request);
}

void SyncManager::onLongPollMessageReceived(const QByteArray &message)
{
    // A message that is not a JSON object becomes an empty object, so "why" is empty, no branch
    // matches and the push is ignored.
    const QJsonObject push = QJsonDocument::fromJson(message).object();
    const QString why = push.value(QStringLiteral("why")).toString();
    if (why == QLatin1String("syncRemoved")) {
        if (m_isMaster) {
            getSync(true);
            return;
        }
        m_net->cleanQueue();
        clearSlaveData();
        emit syncRemoved();
    } else if (why == QLatin1String("syncFileReceived")) {
        if (m_status <= Error)
            onSyncFileUuidReceived(push.value(QStringLiteral("file_uuid")).toString());
    } else if (why == QLatin1String("syncStateChanged")) {
        if (m_status >= Finished) {
            // The account's devices hear of every linking's states, among them those this device
            // reported itself on its way ("started", "synced"), which may come after its end.
            const QString state = push.value(QStringLiteral("state")).toString();
            if (state == QLatin1String("started") || state == QLatin1String("synced"))
                qCDebug(lcSync) << "onLongPollMessageReceived"
                                << "linking state after the end:" << state;
            else
                qCWarning(lcSync) << "onLongPollMessageReceived"
                                  << "Received fault synced message. Please report this incident!";
            return;
        }
        if (m_isMaster) {
            getSync(true);
            return;
        }
        handleSyncStatePush(push.value(QStringLiteral("state")).toString());
    }
}

// Reached only on a secondary device whose status is still below Finished. A "synced" is believed
// only from Extracting on, since before that no snapshot has been unpacked; states other than the
// two named are ignored.
void SyncManager::handleSyncStatePush(const QString &state)
{
    if (state == QLatin1String("mobile_uploading")) {
        setStatus(Uploading);
    } else if (state == QLatin1String("synced")) {
        if (m_status < Extracting) {
            qCWarning(lcSync) << "onLongPollMessageReceived"
                              << "Received fault synced message. Please report this incident!";
            return;
        }
        setStatus(Completed);
        markLinked();
    }
}

} // namespace vorlane
