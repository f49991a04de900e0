/*
 * Works through attachment records in Loading with the database table as its queue, and writes
 * each outcome back to the record. tryStartNextLoad starts at most one task per call and then
 * queues itself again until the slots are full or nothing can start; table changes, a login, a
 * reconnect and the retry timer wake it too. Task signals lead to onUploaded, onDownloaded,
 * onFailed and onProgress, which load the record afresh because it may have been paused or removed
 * during the transfer. m_running holds the occupied slots, while m_failures and m_retryAt carry
 * the retry state between attempts.
 */
#include "attachments/LoadingManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/settings/AppSettings.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/DownloadingTask.h"
#include "attachments/UploadingTask.h"
#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// A stored download name is reused only when it is one of ours: a bare UUID.
bool isDownloadName(const QString &name)
{
    // The length check leaves out the form with braces, which also parses but has 38 characters.
    // The name is joined to m_folder, so a stored value with separators must not pass.
    return !QUuid::fromString(name).isNull() && name.size() == 36;
}

} // namespace

LoadingManager::LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                               const QString &folder, QObject *parent)
    : QObject(parent), m_net(net), m_db(db), m_settings(settings), m_folder(folder)
{
    const auto *table = m_db->attachments().data();
    connect(table, &dwel::persistor::Persistor::inserted, this, &LoadingManager::tryStartNextLoad);
    // Pauses are handled first, so a slot freed by cancelIfNeeded can be filled by the call that
    // follows.
    connect(table, &dwel::persistor::Persistor::updated, this,
            [this](const dwel::persistor::Persistor::ObjectPtrVector &records) {
                cancelIfNeeded(records);
                tryStartNextLoad();
            });
    connect(table, &dwel::persistor::Persistor::removed, this, &LoadingManager::onRemoved);
    // The timer fires once per arming; tryStartNextLoad arms it again while m_retryAt still has
    // entries.
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoadingManager::tryStartNextLoad);
    if (m_net && m_net->api()) {
        connect(m_net->api(), &ApiClient::loggedIn, this, &LoadingManager::tryStartNextLoad);
        connect(m_net->api(), &ApiClient::wsReconnected, this, &LoadingManager::tryStartNextLoad);
    }
}

LoadingManager::~LoadingManager()
{
    // Tasks are destroyed through deleteLater and can outlive this object for a moment, so their
    // signals are cut off here.
    for (const auto &task : std::as_const(m_running))
        task->disconnect(this);
}

void LoadingManager::tryStartNextLoad()
{
    // Without settings three transfers may run at once.
    const int limit = m_settings ? m_settings->loadingManagerMaxLoadingsCount() : 3;
    qCDebug(lcLoadingManager) << "tryStartNextLoad"
                              << "tasks size:" << m_running.size() << "max:" << limit;
    // Whatever woke this call, the records that wait for the end of a pause keep a wake-up.
    if (!m_retryTimer.isActive())
        armRetryTimer();
    // This check comes after the timer is armed, so a call that finds the slots full still leaves
    // a wake-up for paused records.
    if (m_running.size() >= limit)
        return;
    // Running records are still in Loading and come back from the query as well. With a limit of
    // 3, 2 running and 4 waiting, 7 rows are read and at most 6 are passed over, so a record that
    // can start is found if there is one.
    const auto condition
        = ConditionUtil::make(QStringLiteral("loadingState"),
                              int(Proto::LoadingStateGadget::Loading), ConditionUtil::Equal);
    // Records that wait before their next attempt are passed over, so as many more are read.
    const auto rows = m_db->wattachments()->load(
        condition,
        {OrderedColumn(QStringLiteral("time")),
         OrderedColumn(QStringLiteral("attachmentId"), OrderedColumn::Desc)},
        limit + int(m_retryAt.size()), -1);
    if (rows.isEmpty()) {
        qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                  << "no pending attachments";
        return;
    }
    QSharedPointer<Proto::Attachment> record;
    for (const auto &row : rows) {
        const auto candidate = QProtobufPersistObject::cast<Proto::Attachment>(row);
        if (!candidate)
            continue;
        const qint64 candidateId = candidate->attachmentId();
        if (m_running.contains(candidateId)) {
            qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                      << "attachment already running" << candidateId;
            continue;
        }
        if (m_retryAt.contains(candidateId)) {
            if (!m_retryAt.value(candidateId).hasExpired())
                continue;
            // Only the pause ends here. m_failures keeps its count, so the next failure is counted
            // as one more in a row.
            m_retryAt.remove(candidateId);
        }
        record = candidate;
        break;
    }
    if (!record) {
        qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                  << "attachments running or waiting, exiting";
        return;
    }
    const qint64 id = record->attachmentId();
    // The reason kept from an earlier run of failures no longer applies once the record is
    // transferred again.
    m_lastErrors.remove(id);
    QSharedPointer<LoadingTask> task;
    if (!record->uuid().isEmpty()) {
        QString name = record->internalFileName();
        // A set encryptedPath names a file that was completed before, as after reloadAttachment on
        // a received record. A new name keeps that file from being written over by the new
        // download.
        if (!isDownloadName(name) || !record->encryptedPath().isEmpty()) {
            name = QUuid::createUuid().toString(QUuid::WithoutBraces);
            record->setInternalFileName(name);
            record->setBytesLoaded(0);
            // Stored before the task starts, so a restart in the middle of the download finds the
            // name of the partial file.
            AttachmentRecords::persist(m_db, *record);
        }
        const QString path = m_folder + QLatin1Char('/') + name;
        if (record->bytesLoaded() <= 0)
            QFile::remove(path); // a stale partial file of an earlier attempt
        qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                  << "downloading" << id << record->uuid();
        task.reset(new DownloadingTask(m_net, record->uuid(), path, record->bytesLoaded()),
                   &QObject::deleteLater);
        // The name and path are captured now, because onDownloaded loads the record again and has
        // to check the very file this task wrote.
        connect(
            task.data(), &LoadingTask::finished, this,
            [this, id, name, path](const QString &) { onDownloaded(id, name, path); },
            Qt::SingleShotConnection);
    } else {
        qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                  << "uploading" << id << QFileInfo(record->encryptedPath()).size();
        task.reset(new UploadingTask(m_net, record->encryptedPath()), &QObject::deleteLater);
        connect(
            task.data(), &LoadingTask::finished, this,
            [this, id](const QString &uuid) { onUploaded(id, uuid); }, Qt::SingleShotConnection);
    }
    connect(
        task.data(), &LoadingTask::errorOcurred, this,
        [this, id](int code, const QByteArray &category) { onFailed(id, code, category); },
        Qt::SingleShotConnection);
    // Unlike the outcome signals this one stays connected, as progress comes many times in one
    // transfer.
    connect(task.data(), &LoadingTask::progressChanged, this,
            [this, id](qlonglong received, qlonglong total) { onProgress(id, received, total); });
    // The task is entered before start, so an outcome reported from within start already finds it
    // in m_running and release can free the slot.
    m_running.insert(id, task);
    task->start();
    // One call starts one task, and this queued call looks for the next. Going through the event
    // loop avoids recursion; the chain ends at the limit or when no row can start.
    QMetaObject::invokeMethod(this, &LoadingManager::tryStartNextLoad, Qt::QueuedConnection);
}

bool LoadingManager::lastError(qint64 attachmentId, int *errorCode, QString *category) const
{
    // When there is no entry, both output arguments are left untouched.
    const auto found = m_lastErrors.constFind(attachmentId);
    if (found == m_lastErrors.constEnd())
        return false;
    *errorCode = found->first;
    *category = found->second;
    return true;
}

// Frees the slot of a task and cuts its signals; an id that is not running is ignored. It is
// called from handlers of the task's own signals, which works because dropping the last reference
// only schedules the deletion.
void LoadingManager::release(qint64 attachmentId)
{
    if (const auto task = m_running.take(attachmentId))
        task->disconnect(this);
}

void LoadingManager::forget(qint64 attachmentId)
{
    m_failures.remove(attachmentId);
    m_retryAt.remove(attachmentId);
}

// Sets the single timer to the earliest end of a pause: with 1500 and 4000 ms left it starts with
// 1500. A pause that is already over counts as 0 and fires on the next pass of the event loop.
// Without paused records the timer is left as it is.
void LoadingManager::armRetryTimer()
{
    qint64 earliest = -1;
    for (const QDeadlineTimer &at : std::as_const(m_retryAt)) {
        const qint64 left = qMax<qint64>(0, at.remainingTime());
        if (earliest < 0 || left < earliest)
            earliest = left;
    }
    if (earliest >= 0)
        m_retryTimer.start(int(earliest));
}

void LoadingManager::onUploaded(qint64 attachmentId, const QString &uuid)
{
    qCDebug(lcLoadingManager) << "operator()"
                              << "uploading finished" << attachmentId;
    // The record is read again instead of being captured at the start, so changes made during the
    // upload are not overwritten by an old copy.
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record) {
        qCWarning(lcLoadingManager) << "operator()"
                                    << "uploading attachment doesnt exists";
        release(attachmentId);
        return;
    }
    if (uuid.isEmpty()) {
        // An answer without a file uuid stored nothing the peer could fetch.
        onFailed(attachmentId, kNoFileUuid, QByteArrayLiteral("response"));
        return;
    }
    // The request body wraps the file, so the last progress report may not land on the size
    // exactly: a finished upload with a uuid is the whole file.
    record->setBytesLoaded(record->size());
    // The uuid and Loaded belong in the same write: a record with a uuid that is still in Loading
    // would be taken for a download.
    record->setUuid(uuid);
    record->setLoadingState(Proto::LoadingStateGadget::Loaded);
    AttachmentRecords::persist(m_db, *record);
    // The slot is freed and the failure count dropped only after the result is stored, and then
    // the next record gets its turn.
    release(attachmentId);
    forget(attachmentId);
    tryStartNextLoad();
}

void LoadingManager::onDownloaded(qint64 attachmentId, const QString &name, const QString &path)
{
    qCDebug(lcLoadingManager) << "operator()"
                              << "downloading finished" << attachmentId;
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record) {
        qCWarning(lcLoadingManager) << "operator()"
                                    << "downloading attachment doesnt exists";
        release(attachmentId);
        return;
    }
    // The size is taken from the file on disk, not from the progress reports. A missing file gives
    // 0 and is treated as a failed attempt below.
    const qint64 size = QFileInfo(path).size();
    if (record->loadingState() != Proto::LoadingStateGadget::Loading) {
        // Paused or reset meanwhile: the partial file stays for a resume.
        release(attachmentId);
        return;
    }
    // With 1000 bytes announced, a file of 400 stays and onFailed records 400 as the point to go
    // on from. A file of 1200 cannot be continued, so it is removed and the next attempt starts at
    // 0.
    if (size <= 0 || size != record->size()) {
        // Ended short without an error (or longer than announced): a failed attempt.
        if (size > record->size())
            QFile::remove(path);
        onFailed(attachmentId, kIncompleteFile, QByteArrayLiteral("file"));
        return;
    }
    record->setBytesLoaded(size);
    record->setLoadingState(Proto::LoadingStateGadget::Loaded);
    // From here on encryptedPath marks the download as complete; onFailed and tryStartNextLoad
    // both read an empty one as "still partial".
    record->setEncryptedPath(path);
    record->setInternalFileName(name);
    AttachmentRecords::makePrivate(path);
    AttachmentRecords::persist(m_db, *record);
    release(attachmentId);
    forget(attachmentId);
    tryStartNextLoad();
}

// Handles errors reported by a task as well as outcomes refused by onUploaded and onDownloaded. It
// either plans another attempt, leaving the record in Loading, or gives up and stores Error.
void LoadingManager::onFailed(qint64 attachmentId, int errorCode, const QByteArray &category)
{
    qCDebug(lcLoadingManager) << "operator()"
                              << "LoadingTask errorOcurred" << attachmentId << errorCode
                              << category;
    // Released first, so each way out below can offer the slot to another record.
    release(attachmentId);
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record || record->loadingState() != Proto::LoadingStateGadget::Loading) {
        // Removed, paused or reset meanwhile: nothing to retry or to mark.
        forget(attachmentId);
        tryStartNextLoad();
        return;
    }
    const bool download = !record->uuid().isEmpty();
    // Stays empty for uploads and for records whose encryptedPath is set, so no bytes count as
    // kept for them and no file is deleted.
    const QString partial = download && record->encryptedPath().isEmpty()
            && isDownloadName(record->internalFileName())
        ? m_folder + QLatin1Char('/') + record->internalFileName()
        : QString();
    // The count includes the failure being handled: 1 to 4 lead to another attempt, the fifth
    // gives up.
    const int failures = m_failures.value(attachmentId) + 1;
    if (failures < kAttempts) {
        // Again after a pause, from what is left of the file (a failed download removed it).
        m_failures.insert(attachmentId, failures);
        // Doubles with each failure: 1000, 2000, 4000 and 8000 ms for failures 1 to 4.
        const int delay = kFirstRetryDelayMs << (failures - 1);
        qCInfo(lcLoadingManager) << "operator()"
                                 << "transfer failed, again in" << delay << "ms:" << attachmentId
                                 << errorCode << category << "attempt" << failures;
        m_retryAt.insert(attachmentId, QDeadlineTimer(delay));
        // The file itself decides where to resume, since the last stored progress may differ from
        // what reached the disk.
        const qint64 kept = partial.isEmpty() ? 0 : qMax<qint64>(0, QFileInfo(partial).size());
        if (record->bytesLoaded() != kept) {
            record->setBytesLoaded(kept);
            AttachmentRecords::persist(m_db, *record);
        }
        // Called directly because tryStartNextLoad leaves an active timer alone. If it were
        // running for another record's 8000 ms, this record's 1000 ms pause would end unnoticed.
        armRetryTimer();
        tryStartNextLoad();
        return;
    }
    forget(attachmentId);
    qCWarning(lcLoadingManager) << "operator()"
                                << "transfer failed, giving up:" << attachmentId << errorCode
                                << category;
    // Stored before the signal goes out, so a slot that calls lastError already gets this reason.
    m_lastErrors.insert(attachmentId, {errorCode, QString::fromLatin1(category)});
    emit attachmentError(attachmentId, errorCode, QString::fromLatin1(category));
    // The partial file and bytesLoaded go together, so a later reload starts from the first byte.
    if (!partial.isEmpty())
        QFile::remove(partial);
    record->setLoadingState(Proto::LoadingStateGadget::Error);
    record->setBytesLoaded(0);
    // The record's Error and the mark on its message share one transaction. If the first write
    // fails, the second is skipped, and ok passes the joint result to the end of the transaction.
    const auto transaction = m_db->beginWritableTransaction();
    bool ok = m_db->wattachments()->persist({QProtobufPersistObject::create(*record)}, -1);
    ok = ok && AttachmentRecords::markCarrier(m_db, attachmentId, QStringLiteral("error"));
    m_db->endWritableTransaction(transaction, ok);
    tryStartNextLoad();
}

// Turns a task's progress into bytesLoaded for the whole file. Reports that arrive after the
// record has left Loading are dropped, so they cannot change a paused or finished record.
void LoadingManager::onProgress(qint64 attachmentId, qint64 received, qint64 total)
{
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record) {
        qCWarning(lcLoadingManager)
            << "operator()"
            << "LoadingTask progressChanged invalid attachment:" << attachmentId;
        return;
    }
    // An unknown total (-1) or none yet (0) says nothing about the file.
    if (total <= 0 || record->loadingState() != Proto::LoadingStateGadget::Loading)
        return;
    qCDebug(lcLoadingManager) << "operator()"
                              << "LoadingTask progressChanged" << attachmentId << received << total;
    // Bytes of the file that total does not cover count as already loaded. For a size of 1000
    // resumed with a total of 600, 150 received gives 150 + 1000 - 600 = 550.
    const qint64 loaded = received + record->size() - total;
    if (loaded == record->bytesLoaded())
        return;
    record->setBytesLoaded(loaded);
    AttachmentRecords::persist(m_db, *record);
}

void LoadingManager::cancelIfNeeded(const dwel::persistor::Persistor::ObjectPtrVector &records)
{
    for (const auto &object : records) {
        const auto record = QProtobufPersistObject::cast<Proto::Attachment>(object);
        // Only ForcePaused stops a running task here; the handlers check for other changes of
        // state when the transfer ends.
        if (!record || record->loadingState() != Proto::LoadingStateGadget::ForcePaused)
            continue;
        // This copy of the pointer keeps the task alive until the end of the iteration, after
        // release has taken it out of the map.
        const auto task = m_running.value(record->attachmentId());
        if (!task)
            continue;
        qCDebug(lcLoadingManager) << "cancelIfNeeded"
                                  << "cancel attachment:" << record->attachmentId();
        task->cancel();
        release(record->attachmentId());
        // A pause starts the count anew, so a resumed record has all its attempts again.
        forget(record->attachmentId());
    }
}

void LoadingManager::onRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids)
{
    for (const QVariant &value : ids) {
        const qint64 id = value.toLongLong();
        // Done for each removed id, running or not, since a record may be waiting for a retry or
        // hold an error without having a task.
        forget(id);
        m_lastErrors.remove(id);
        const auto task = m_running.value(id);
        if (!task)
            continue;
        qCDebug(lcLoadingManager) << "operator()"
                                  << "Remove attachment" << id;
        // Disconnected before cancel, so nothing reported while stopping reaches a handler for a
        // record that is gone.
        task->disconnect(this);
        task->cancel();
        m_running.remove(id);
    }
}

void LoadingManager::abortTasks()
{
    // A cancel is no failure: nothing the tasks report while they stop reaches the handlers,
    // and the records keep their state for the next start.
    qCDebug(lcLoadingManager) << "abortTasks";
    // The copy keeps the tasks alive while they are cancelled, and the members are emptied first,
    // so anything that runs during a cancel finds no transfers, pauses or errors. The manager
    // stays usable: a later tryStartNextLoad picks up the records still in Loading, with their
    // failure counts back at zero.
    const auto running = m_running;
    m_running.clear();
    m_failures.clear();
    m_retryAt.clear();
    m_lastErrors.clear();
    m_retryTimer.stop();
    for (const auto &task : running) {
        task->disconnect(this);
        task->cancel();
    }
}

} // namespace vorlane
