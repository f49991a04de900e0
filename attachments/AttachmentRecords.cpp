#include "attachments/AttachmentRecords.h"

#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/message.qpb.h"

#include <QFile>
#include <QFileInfo>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace AttachmentRecords {

QSharedPointer<Proto::Attachment> oldestInState(DatabaseManager *db,
                                                Proto::LoadingStateGadget::LoadingState state)
{
    const auto condition
        = ConditionUtil::make(QStringLiteral("loadingState"), int(state), ConditionUtil::Equal);
    const auto rows = db->wattachments()->load(
        condition, {dwel::persistor::OrderedColumn(QStringLiteral("time"))}, 1, -1);
    return rows.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Attachment>(rows.first());
}

QSharedPointer<Proto::Attachment> load(DatabaseManager *db, qint64 attachmentId)
{
    return QProtobufPersistObject::cast<Proto::Attachment>(
        db->wattachments()->loadById(attachmentId));
}

bool persist(DatabaseManager *db, const Proto::Attachment &record)
{
    const auto transaction = db->beginWritableTransaction();
    const bool ok = db->wattachments()->persist({QProtobufPersistObject::create(record)}, -1);
    db->endWritableTransaction(transaction, ok);
    return ok;
}

bool markCarrier(DatabaseManager *db, qint64 attachmentId, const QString &status)
{
    const auto message = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadByUnique(
        QStringLiteral("attachmentId"), QString::number(attachmentId)));
    if (!message)
        return true;
    message->setStatus(status);
    const auto transaction = db->beginWritableTransaction();
    const bool ok = db->wmessages()->persist({QProtobufPersistObject::create(*message)}, -1);
    db->endWritableTransaction(transaction, ok);
    return ok;
}

bool makePrivate(const QString &path)
{
    const QFileDevice::Permissions owner = QFileInfo(path).isDir()
        ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, owner);
}

} // namespace AttachmentRecords

} // namespace vorlane
