#include "attachments/LoadingManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/settings/AppSettings.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/LoadingTask.h"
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
    return !QUuid::fromString(name).isNull() && name.size() == 36;
}

} // namespace

LoadingManager::LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                               const QString &folder, QObject *parent)
    : QObject(parent), m_net(net), m_db(db), m_settings(settings), m_folder(folder)
{
    const auto *table = m_db->attachments().data();
    connect(table, &dwel::persistor::Persistor::inserted, this, &LoadingManager::tryStartNextLoad);
    connect(table, &dwel::persistor::Persistor::updated, this,
            [this](const dwel::persistor::Persistor::ObjectPtrVector &records) {
                cancelIfNeeded(records);
                tryStartNextLoad();
            });
    connect(table, &dwel::persistor::Persistor::removed, this, &LoadingManager::onRemoved);
    if (m_net && m_net->api()) {
        connect(m_net->api(), &ApiClient::loggedIn, this, &LoadingManager::tryStartNextLoad);
        connect(m_net->api(), &ApiClient::wsReconnected, this, &LoadingManager::tryStartNextLoad);
    }
}

LoadingManager::~LoadingManager()
{
    for (const auto &task : std::as_const(m_running))
        task->disconnect(this);
}

void LoadingManager::tryStartNextLoad()
{
    const int limit = m_settings ? m_settings->loadingManagerMaxLoadingsCount() : 3;
    qCDebug(lcLoadingManager) << "tryStartNextLoad"
                              << "tasks size:" << m_running.size() << "max:" << limit;
    if (m_running.size() >= limit)
        return;
    const auto condition
        = ConditionUtil::make(QStringLiteral("loadingState"),
                              int(Proto::LoadingStateGadget::Loading), ConditionUtil::Equal);
    const auto rows = m_db->wattachments()->load(
        condition,
        {OrderedColumn(QStringLiteral("time")),
         OrderedColumn(QStringLiteral("attachmentId"), OrderedColumn::Desc)},
        limit, -1);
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
        if (m_running.contains(candidate->attachmentId())) {
            qCWarning(lcLoadingManager)
                << "tryStartNextLoad"
                << "attachment already running" << candidate->attachmentId();
            continue;
        }
        record = candidate;
        break;
    }
    if (!record) {
        qCWarning(lcLoadingManager) << "tryStartNextLoad"
                                    << "attachments already running, exiting";
        return;
    }
    const qint64 id = record->attachmentId();
    QSharedPointer<LoadingTask> task;
    if (!record->uuid().isEmpty()) {
        QString name = record->internalFileName();
        if (!isDownloadName(name) || !record->encryptedPath().isEmpty()) {
            name = QUuid::createUuid().toString(QUuid::WithoutBraces);
            record->setInternalFileName(name);
            record->setBytesLoaded(0);
            AttachmentRecords::persist(m_db, *record);
        }
        const QString path = m_folder + QLatin1Char('/') + name;
        if (record->bytesLoaded() <= 0)
            QFile::remove(path); // a stale partial file of an earlier attempt
        qCDebug(lcLoadingManager) << "tryStartNextLoad"
                                  << "downloading" << id << record->uuid();
        task.reset(new DownloadingTask(m_net, record->uuid(), path, record->bytesLoaded()),
                   &QObject::deleteLater);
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
    connect(task.data(), &LoadingTask::progressChanged, this,
            [this, id](qlonglong received, qlonglong total) { onProgress(id, received, total); });
    m_running.insert(id, task);
    task->start();
    QMetaObject::invokeMethod(this, &LoadingManager::tryStartNextLoad, Qt::QueuedConnection);
}

void LoadingManager::release(qint64 attachmentId)
{
    if (const auto task = m_running.take(attachmentId))
        task->disconnect(this);
}

void LoadingManager::onUploaded(qint64 attachmentId, const QString &uuid)
{
    qCDebug(lcLoadingManager) << "operator()"
                              << "uploading finished" << attachmentId;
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
    record->setUuid(uuid);
    record->setLoadingState(Proto::LoadingStateGadget::Loaded);
    AttachmentRecords::persist(m_db, *record);
    release(attachmentId);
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
    const qint64 size = QFileInfo(path).size();
    if (record->loadingState() != Proto::LoadingStateGadget::Loading) {
        // Paused or reset meanwhile: the partial file stays for a resume.
        release(attachmentId);
        return;
    }
    if (size <= 0 || size != record->size()) {
        onFailed(attachmentId, kIncompleteFile, QByteArrayLiteral("file"));
        return;
    }
    record->setBytesLoaded(size);
    record->setLoadingState(Proto::LoadingStateGadget::Loaded);
    record->setEncryptedPath(path);
    record->setInternalFileName(name);
    AttachmentRecords::makePrivate(path);
    AttachmentRecords::persist(m_db, *record);
    release(attachmentId);
    tryStartNextLoad();
}

void LoadingManager::onFailed(qint64 attachmentId, int errorCode, const QByteArray &category)
{
    qCDebug(lcLoadingManager) << "operator()"
                              << "LoadingTask errorOcurred" << attachmentId << errorCode
                              << category;
    emit attachmentError(attachmentId, errorCode, QString::fromLatin1(category));
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (record) {
        if (!record->uuid().isEmpty() && record->encryptedPath().isEmpty()
            && isDownloadName(record->internalFileName()))
            QFile::remove(m_folder + QLatin1Char('/') + record->internalFileName());
        record->setLoadingState(Proto::LoadingStateGadget::Error);
        record->setBytesLoaded(0);
        const auto transaction = m_db->beginWritableTransaction();
        bool ok = m_db->wattachments()->persist({QProtobufPersistObject::create(*record)}, -1);
        ok = ok && AttachmentRecords::markCarrier(m_db, attachmentId, QStringLiteral("error"));
        m_db->endWritableTransaction(transaction, ok);
    }
    release(attachmentId);
    tryStartNextLoad();
}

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
        if (!record || record->loadingState() != Proto::LoadingStateGadget::ForcePaused)
            continue;
        const auto task = m_running.value(record->attachmentId());
        if (!task)
            continue;
        qCDebug(lcLoadingManager) << "cancelIfNeeded"
                                  << "cancel attachment:" << record->attachmentId();
        task->cancel();
        release(record->attachmentId());
    }
}

void LoadingManager::onRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids)
{
    for (const QVariant &value : ids) {
        const qint64 id = value.toLongLong();
        const auto task = m_running.value(id);
        if (!task)
            continue;
        qCDebug(lcLoadingManager) << "operator()"
                                  << "Remove attachment" << id;
        task->disconnect(this);
        task->cancel();
        m_running.remove(id);
    }
}

void LoadingManager::abortTasks()
{
    qCDebug(lcLoadingManager) << "abortTasks";
    const auto running = m_running;
    for (const auto &task : running)
        task->cancel();
}

} // namespace vorlane
